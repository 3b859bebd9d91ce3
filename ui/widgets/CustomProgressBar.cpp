/*
 * Reaches the value sprite through the background and keeps a reference to it, which the fill and
 * value colour methods share. A search that finds nothing is repeated on the next call. With a
 * sprite missing, getters answer zero or null and setters change nothing; only the fill setter
 * logs that.
 */
#include "ui/widgets/CustomProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Object.h"

namespace Utilities::Components {

SpriteRenderer* CustomProgressBar::sprProgressBarValue() {
  if (_sprProgressBarValue) return _sprProgressBarValue.get();
  SpriteRenderer* bg = sprProgressBar.get();
  if (!bg) return nullptr;
  // The search starts at the children, so the background's own renderer can't be taken for the
  // value sprite.
  for (auto& child : bg->object()->children())
    if (auto* r = child->GetComponentInChildren<SpriteRenderer>(true)) {
      _sprProgressBarValue = r;
      break;
    }
  return _sprProgressBarValue.get();
}

float CustomProgressBar::fillAmount() {
  SpriteRenderer* v = sprProgressBarValue();
  return v ? v->transform().localScale.x : 0.0f;
}

void CustomProgressBar::set_fillAmount(float pValue) {
  SpriteRenderer* v = sprProgressBarValue();
  if (!v) {
    engine::Log::Warning("CustomProgressBar: no value sprite below the background");
    return;
  }
  // Not-a-number reads as empty rather than reaching the transform.
  const float clamped = std::isnan(pValue) ? 0.0f : std::clamp(pValue, 0.0f, 1.0f);
  // Only x is written, so the sprite keeps its height: 1.7 is stored as 1 and -0.2 as 0.
  v->transform().localScale.x = clamped;
}

glm::vec4 CustomProgressBar::bgColor() const {
  SpriteRenderer* bg = sprProgressBar.get();
  return bg ? bg->color() : glm::vec4(0.0f);
}

void CustomProgressBar::set_bgColor(glm::vec4 pColor) {
  if (SpriteRenderer* bg = sprProgressBar.get()) bg->SetColor(pColor);
}

glm::vec4 CustomProgressBar::valueColor() {
  SpriteRenderer* v = sprProgressBarValue();
  return v ? v->color() : glm::vec4(0.0f);
}

void CustomProgressBar::set_valueColor(glm::vec4 pColor) {
  if (SpriteRenderer* v = sprProgressBarValue()) v->SetColor(pColor);
}

void CustomProgressBar::SetActive(bool pValue) {
  if (engine::Object* o = gameObject()) o->SetActive(pValue);
}

engine::Transform* CustomProgressBar::transform() const {
  SpriteRenderer* bg = sprProgressBar.get();
  return bg ? &bg->transform() : nullptr;
}

// Null without a background, which is why SetActive checks the result first.
engine::Object* CustomProgressBar::gameObject() const {
  SpriteRenderer* bg = sprProgressBar.get();
  return bg ? bg->object() : nullptr;
}

}  // namespace Utilities::Components
