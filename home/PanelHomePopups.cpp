// The rating timer.
#include "home/PanelHome.h"

#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Time.h"

namespace {

constexpr float kRatePromptSeconds = 270.0f;

}  // namespace

engine::Routine PanelHome::CheckRate() {
  while (true) {
    GameplayManager* gm = GameplayManager::Instance();
    // The count grows only in NORMAL mode with a manager present, and holds its value otherwise.
    // At 270 the routine ends for good, prompt shown or not.
    if (gm && gm->mode == GameplayManager::Mode::NORMAL) rate += engine::Time::deltaTime();
    if (rate >= kRatePromptSeconds) {
      if (!GameSave::Rateus()) SetShown(rateUs, true, "rateUs");
      co_return;
    }
    co_await engine::NextFrame();
  }
}
