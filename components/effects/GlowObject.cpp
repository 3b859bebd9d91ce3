/*
 * Fades a glow colour in shrinking steps. SetTargetColor stores the goal and enables the
 * component; Update blends, writes through MaterialColors and disables it on arrival, so a
 * finished glow does no work per frame.
 */
#include "components/effects/GlowObject.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"

void GlowObject::Start() {
  std::vector<engine::MeshRenderer*> found;
  object()->GetComponentsInChildren(found, true);
  Renderers.clear();
  _materials.clear();
  for (engine::MeshRenderer* r : found) {
    Renderers.emplace_back(r);
    MaterialColors* m = r->object()->GetComponent<MaterialColors>();
    // A renderer without a MaterialColors gets one here, so Write reaches every renderer found.
    _materials.emplace_back(m ? m : r->object()->AddComponent<MaterialColors>());
  }
  SetTargetColor(GlowColor);
}

void GlowObject::SetTargetColor(glm::vec4 pColor) {
  _targetColor = pColor;
  SetEnabled(true);
}

void GlowObject::Update() {
  // The clamp stops a long frame from overshooting: at factor 10, a 0.02 s frame covers 20% of the
  // gap and 0.1 s or more covers it all.
  const float t = std::clamp(engine::Time::deltaTime() * LerpFactor, 0.0f, 1.0f);
  _currentColor += (_targetColor - _currentColor) * t;
  // Colours compare equal within a hair's breadth; land exactly on the target then.
  const glm::vec4 d = _targetColor - _currentColor;
  // Squared distance, so the limit is about 0.003 in colour units.
  const bool reached = glm::dot(d, d) < 1e-5f;
  if (reached) _currentColor = _targetColor;
  Write();
  if (reached) SetEnabled(false);
}

void GlowObject::Write() {
  for (auto& m : _materials)
    if (MaterialColors* mat = m.get()) mat->SetColor(MaterialColors::kGlowColor, _currentColor);
}
