/*
 * Keeps named colours for an object and folds the glow one into the renderer's single colour. The
 * base colour is captured once, so successive glows are each worked out from it and do not add up.
 */
#include "components/effects/MaterialColors.h"

#include "engine/Object.h"

engine::MeshRenderer* MaterialColors::Renderer() const { return object()->GetComponent<engine::MeshRenderer>(); }

glm::vec4 MaterialColors::baseColor() {
  if (!mHasBase) {
    if (engine::MeshRenderer* r = Renderer()) mBase = r->color;
    mHasBase = true;
  }
  return mBase;
}

void MaterialColors::SetColor(const std::string& property, glm::vec4 value) {
  // Must come before Apply changes the renderer, or a glowing colour would be captured as the
  // base.
  baseColor();
  mColors[property] = value;
  if (property == kGlowColor) Apply();
}

glm::vec4 MaterialColors::GetColor(const std::string& property) const {
  auto it = mColors.find(property);
  return it == mColors.end() ? glm::vec4(0.0f) : it->second;
}

void MaterialColors::Apply() {
  engine::MeshRenderer* r = Renderer();
  if (!r) return;
  const glm::vec4 glow = GetColor(kGlowColor);
  // A base red of 0.5 with glow red 1 at alpha 0.3 gives 0.8; sums above 1 are cut to 1.
  const glm::vec3 lit = glm::clamp(glm::vec3(mBase) + glm::vec3(glow) * glow.a, 0.0f, 1.0f);
  r->color = glm::vec4(lit, mBase.a);
}
