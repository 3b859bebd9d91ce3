// The lift gauge and the floating gain texts.
#include "home/PanelHome.h"

#include "core/GameplayManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kFloatingTextSpread = 200.0f;  // canvas units around the container's centre

}  // namespace

void PanelHome::ActLift() { StartCoroutine(FillLift()); }

engine::Routine PanelHome::FillLift() {
  if (LoadTime > 0) co_return;  // a gauge is already running
  const int run = ++gaugeRun_;
  GameplayManager* gm = GameplayManager::Instance();
  const float total = gm ? gm->GetTimeLiftSpeed() : 0.0f;
  LoadTime = total;
  while (LoadTime > 0) {
    if (LiftingFill) LiftingFill->fillAmount = 1.0f - LoadTime / total;
    LoadTime -= engine::Time::deltaTime();
    co_await engine::NextFrame();
    // This bar ran out last frame and a tap started the next one before it could end: the
    // new bar owns LoadTime now (two bars counting it down would let lifts come twice as fast).
    if (run != gaugeRun_) co_return;
  }
  co_await engine::WaitEndOfFrame();
  if (run == gaugeRun_ && LiftingFill) LiftingFill->fillAmount = 0.0f;
}

void PanelHome::ShowText(const std::string& text) {
  engine::Object* entry = nullptr;
  for (const auto& e : listRect) {
    if (e && !e->activeInHierarchy()) {
      entry = e.get();
      break;
    }
  }
  if (!entry) {
    if (!textPrefab || !popupContain) {
      engine::Log::Warning("PanelHome: no floating-text template or container; \"" + text + "\" not shown");
      return;
    }
    entry = textPrefab(*scene(), popupContain.get());
    if (!entry) {
      engine::Log::Warning("PanelHome: the floating-text template made nothing");
      return;
    }
    listRect.emplace_back(entry);
  }
  if (auto* label = entry->GetComponentInChildren<engine::Text>(true))
    label->text = text;
  else
    engine::Log::Warning("PanelHome: floating text without a label");
  // A UI element's local position is its anchored position inside the container.
  const float x = engine::Random::Range(-kFloatingTextSpread, kFloatingTextSpread);
  const float y = engine::Random::Range(-kFloatingTextSpread, kFloatingTextSpread);
  if (auto* rect = entry->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {x, y};
  entry->SetActive(true);
}
