// The lift gauge and the floating gain texts.
#include "home/PanelHome.h"

#include <algorithm>
#include <cmath>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "core/GameplayManager.h"
#include "engine/ui/Canvas.h"
#include "home/FigureSides.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kFloatingTextSpread = 200.0f;  // canvas units around the container's centre
constexpr float kGlyphWidth = 0.62f;  // a number's glyph, as a share of the font size (generous)
constexpr float kPopPeak = 1.2f;      // the floating label's largest scale while it pops in
constexpr float kTickSpacing = 0.12f;  // seconds of real time between two turned-away taps' ticks
constexpr float kNudgeSeconds = 0.22f;
constexpr float kNudgeSwell = 0.08f;
const glm::vec4 kFlashColor{1.0f, 1.0f, 1.0f, 1.0f};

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
  if (auto* rect = entry->GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition = {x, y};
    // Beside the figure where it can be seen: the same draws pick the side, how far out and how
    // high, so the gains scatter as before but never over the face.
    FigureSides* sides = object()->GetComponent<FigureSides>();
    FigureSides::Frame frame;
    if (sides && FigureSides::Current(frame)) {
      glm::vec2 size = GainLabelSize(text, entry);
      // A long number on a narrow screen: the label takes the room there is, its text shrinking
      // to fit.
      size.x = std::min(size.x, sides->RoomBesideHead(frame) / kPopPeak);
      rect->sizeDelta = size;
      if (auto* label = entry->GetComponentInChildren<engine::Text>(true))
        if (auto* labelRect = label->object()->GetComponent<engine::RectTransform>()) labelRect->sizeDelta = size;
      const glm::vec2 half = size * (0.5f * kPopPeak);  // as big as it gets while popping in
      const glm::vec2 at = sides->GainPlace(frame, x / kFloatingTextSpread, y / kFloatingTextSpread, half);
      rect->SetScreenPosition(at * engine::Canvas::ScaleFactor());
    }
  }
  entry->SetActive(true);
}

glm::vec2 PanelHome::GainLabelSize(const std::string& text, const engine::Object* entry) {
  const auto* label = entry ? entry->GetComponentInChildren<engine::Text>(true) : nullptr;
  const float size = label ? label->fontSize : 100.0f;
  // Wide enough for the widest glyphs of a number ("8", "M").
  const float chars = float(std::max<std::size_t>(text.size(), 1));
  return {(chars * kGlyphWidth + 0.3f) * size, size * 1.2f};
}

// ---- A tap the gauge turns away ----------------------------------------------------------------

void PanelHome::TapNotLifted() {
  // The answer is the gauge's: where it is not on screen (a duel) the tap passes silently.
  if (!LiftingFill || !LiftingFill->object()->activeInHierarchy()) return;
  StartCoroutine(NudgeGauge(++gaugeNudgeRun_));
  // A finger drumming every frame hears a tick now and then, not a buzz.
  const double now = engine::Time::unscaledTime();
  if (lastTickAt_ < 0 || now - lastTickAt_ >= kTickSpacing) {
    lastTickAt_ = now;
    if (MusicDB* db = MusicDB::HasInstance() ? MusicDB::Instance() : nullptr) MusicManager::PlayOneShotSafe(db->SFX_button);
  }
}

engine::Routine PanelHome::NudgeGauge(int run) {
  engine::Image* fill = LiftingFill.get();
  engine::Object* track = fill ? fill->object()->parent() : nullptr;
  if (!fill || !track) co_return;
  if (!gaugeColorKnown_) {
    gaugeColor_ = fill->color;
    gaugeColorKnown_ = true;
  }
  // A quick swell of the bar and a flash of its fill, fading back.
  for (float t = 0; t < kNudgeSeconds; t += engine::Time::deltaTime()) {
    const float k = t / kNudgeSeconds;
    track->transform.SetUniformScale(1.0f + kNudgeSwell * std::sin(3.14159265f * k));
    fill->color = glm::mix(kFlashColor, gaugeColor_, k);
    co_await engine::NextFrame();
    if (run != gaugeNudgeRun_ || !LiftingFill) co_return;  // a newer nudge took over
  }
  track->transform.SetUniformScale(1.0f);
  fill->color = gaugeColor_;
}
