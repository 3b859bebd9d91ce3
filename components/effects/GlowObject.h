#pragma once
// Fades the "_GlowColor" of every material below it toward a target colour: when started, the
// target is GlowColor; each frame the current colour moves a blend of (frame time x LerpFactor)
// toward it and is written to the materials; the component switches itself off once the target
// is reached. SetTargetColor starts a new fade (say, back to no glow).
#include <vector>

#include <glm/glm.hpp>

#include "components/effects/MaterialColors.h"
#include "engine/Component.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"

class GlowObject : public engine::Component {
 public:
  glm::vec4 GlowColor{1.0f, 0.85f, 0.3f, 1.0f};
  float LerpFactor = 10.0f;

  std::vector<engine::Ref<engine::MeshRenderer>> Renderers;  // found when started
  std::vector<engine::Ref<MaterialColors>> _materials;

  glm::vec4 currentColor() const { return _currentColor; }
  glm::vec4 targetColor() const { return _targetColor; }
  void SetTargetColor(glm::vec4 pColor);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Write();
  glm::vec4 _currentColor{0.0f};
  glm::vec4 _targetColor{0.0f};
};
