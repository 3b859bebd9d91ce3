/*
 * Plays a label's rise, pop and fade, then deactivates its object so it can be shown again.
 * Activation only clears playing_; the first Update calls Begin, which records the start position,
 * and each Update applies the effect for the elapsed share of duration. Disabling restores scale
 * and colours but not position, so the label must be placed anew for each showing.
 */
#include "home/FloatingText.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

// The label is placed by whoever shows it after the activation, so the start position is read
// on the first update rather than in OnEnable.
void FloatingText::OnEnable() { playing_ = false; }

void FloatingText::OnDisable() { Restore(); }

void FloatingText::Begin() {
  if (auto* rect = object()->GetComponent<engine::RectTransform>()) start_ = rect->anchoredPosition;
  // Captured once, before the first fade touches the colours, and reused by later showings.
  if (tints_.empty()) {
    std::vector<engine::Text*> texts;
    object()->GetComponentsInChildren(texts, true);
    for (engine::Text* t : texts) tints_.push_back({engine::Ref<engine::Text>(t), t->color, t->outlineColor});
  }
  elapsed_ = 0;
  playing_ = true;
}

void FloatingText::Update() {
  if (!playing_) Begin();
  elapsed_ += engine::Time::deltaTime();
  // A duration of zero or less finishes on the first update instead of dividing by zero.
  const float t = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
  Apply(t);
  if (t >= 1.0f) {
    playing_ = false;
    object()->SetActive(false);  // OnDisable puts colours and scale back for the next showing
  }
}

void FloatingText::Apply(float t) {
  if (auto* rect = object()->GetComponent<engine::RectTransform>())
    rect->anchoredPosition = start_ + glm::vec2(0.0f, rise * engine::ApplyEase(engine::Ease::OutCubic, t));

  const float seconds = t * duration;
  float scale = 1.0f;
  if (popTime > 0 && seconds < popTime) {
    // The first half grows to popPeak, the second settles to 1. With popTime 0.2, popFrom 0.5 and
    // popPeak 1.5, at 0.05 seconds OutQuad gives 0.75 and the scale is 1.25.
    const float half = popTime * 0.5f;
    scale = seconds < half
                ? popFrom + (popPeak - popFrom) * engine::ApplyEase(engine::Ease::OutQuad, seconds / half)
                : popPeak + (1.0f - popPeak) * engine::ApplyEase(engine::Ease::InOutQuad, (seconds - half) / half);
  }
  object()->transform.SetUniformScale(scale);

  // With fadeFrom 0.6, t = 0.8 gives alpha 0.5. A fadeFrom of 1 or more means no fade and avoids a
  // zero divisor.
  const float alpha =
      t <= fadeFrom || fadeFrom >= 1.0f ? 1.0f : std::max(0.0f, 1.0f - (t - fadeFrom) / (1.0f - fadeFrom));
  for (Tint& tint : tints_) {
    if (!tint.text) continue;
    // Scales the recorded alpha, not the current one, so the fade does not compound from frame to
    // frame.
    tint.text->color.a = tint.color.a * alpha;
    tint.text->outlineColor.a = tint.outline.a * alpha;
  }
}

void FloatingText::Restore() {
  object()->transform.SetUniformScale(1.0f);
  for (Tint& tint : tints_) {
    if (!tint.text) continue;
    tint.text->color = tint.color;
    tint.text->outlineColor = tint.outline;
  }
}
