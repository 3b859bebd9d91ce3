// A sale's show: coins from the figure to the money read-out, and the read-out counting up.
// The money itself is stored at once by the sale; only the number shown takes its time.
#include "home/PanelHome.h"

#include <algorithm>
#include <cmath>

#include "components/effects/CameraCarried.h"
#include "components/effects/ParticleSystem.h"
#include "components/effects/ParticleToTarget.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kCountDelay = 0.35f;    // the coins burst out first; the count starts as they fly
constexpr float kCountSeconds = 1.0f;
constexpr float kCoinScreenShare = 0.024f;  // a coin's size as a share of the screen's height
constexpr float kCoinDepthShare = 0.92f;   // coins ride a little in front of the figure
constexpr float kCountingSwell = 0.12f;
const glm::vec4 kCountingColor{0.85f, 0.42f, 0.0f, 1.0f};  // a deep gold, legible on the pill

// The money read-out's coin icon (else the read-out itself), in screen pixels.
glm::vec2 MoneyTarget(const engine::Ref<engine::Text>& money) {
  engine::Object* o = money ? money->object() : nullptr;
  if (!o) return {0, 0};
  if (engine::Object* pill = o->parent())
    if (engine::Object* icon = pill->FindChild(pill->name + "Icon")) o = icon;
  auto* rt = o->GetComponent<engine::RectTransform>();
  return rt ? rt->WorldRect().center() * engine::Canvas::ScaleFactor() : glm::vec2(0);
}

}  // namespace

void PanelHome::ShowSale(uint64_t moneyBefore) {
  StartCoroutine(CountUpMoney(moneyBefore, ++moneyCountRun_));

  GameplayManager* gm = GameplayManager::HasInstance() ? GameplayManager::Instance() : nullptr;
  engine::Camera* cam = engine::Camera::main();
  engine::Object* chest = gm ? gm->Target.get() : nullptr;
  if (!cam || !chest || !Money) return;
  if (!saleCoins) {
    if (!saleCoinsPrefab) return;
    saleCoins = saleCoinsPrefab(*scene(), nullptr);
    if (!saleCoins) {
      engine::Log::Warning("PanelHome: the sale-coins template made nothing");
      return;
    }
  }
  auto* carried = saleCoins->GetComponent<CameraCarried>();
  auto* system = saleCoins->GetComponent<ParticleSystem>();
  if (!carried || !system) return;
  engine::Ref<engine::Object> chestRef(chest);
  engine::Ref<engine::Camera> camRef(cam);
  // The coins ride at the figure's depth whatever the camera does as the body shrinks.
  carried->depthProvider = [chestRef, camRef]() -> float {
    if (!chestRef || !camRef) return 1.0f;
    return kCoinDepthShare * std::max(camRef->WorldToScreenPoint(chestRef->transform.position()).z, 0.01f);
  };
  engine::Ref<engine::Text> money(Money.get());
  carried->targetScreen = [money] { return MoneyTarget(money); };
  // Sized and spread for the screen, from the figure's chest.
  const glm::vec3 seen = cam->WorldToScreenPoint(chest->transform.position());
  const float depth = carried->depthProvider();
  const float screenHeightAtDepth = 2.0f * depth * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
  system->startSize = kCoinScreenShare * screenHeightAtDepth;
  system->startSpeed = 0.6f * screenHeightAtDepth;
  saleCoins->SetActive(false);  // coins of a sale still flying start again
  saleCoins->transform.SetPosition(CameraCarried::ScreenToWorldAt(*cam, glm::vec2(seen), depth));
  saleCoins->SetActive(true);
}

void PanelHome::StopMoneyCount() {
  ++moneyCountRun_;
  if (!Money || !moneyColorKnown_) return;
  Money->color = moneyColor_;
  Money->object()->transform.SetUniformScale(1.0f);
}

engine::Routine PanelHome::CountUpMoney(uint64_t from, int run) {
  const uint64_t to = GameSave::PlayerMoney();
  if (!Money || to <= from) co_return;
  if (!moneyColorKnown_) {
    moneyColor_ = Money->color;
    moneyColorKnown_ = true;
  }
  // Real time: a read-out is no game clock, and the settings popup's pause must not hold the
  // number halfway.
  for (float t = -kCountDelay; t < kCountSeconds; t += engine::Time::unscaledDeltaTime()) {
    const float k = engine::ApplyEase(engine::Ease::OutCubic, std::clamp(t / kCountSeconds, 0.0f, 1.0f));
    const uint64_t shown = from + uint64_t(std::floor(double(to - from) * double(k)));
    if (!Money) co_return;
    Money->text = GameConstant::ConvertIntToString(std::min(shown, to));
    // While it counts the number glows warm and stands a little larger, settling as it ends.
    const float settle = std::clamp(t / kCountSeconds, 0.0f, 1.0f);
    Money->color = glm::mix(kCountingColor, moneyColor_, settle * settle);
    Money->object()->transform.SetUniformScale(1.0f + kCountingSwell * (1.0f - settle));
    co_await engine::NextFrame();
    if (run != moneyCountRun_) co_return;  // the money changed since, and was shown at once
  }
  if (!Money) co_return;
  Money->text = GameConstant::ConvertIntToString(GameSave::PlayerMoney());
  Money->color = moneyColor_;
  Money->object()->transform.SetUniformScale(1.0f);
}
