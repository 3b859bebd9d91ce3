#pragma once
// The colour properties of a mesh renderer's material ("_GlowColor", ...). The engine draws a
// mesh in one colour, so the glow shader's effect is done here: the renderer shows its base
// colour plus "_GlowColor" weighted by that colour's alpha.
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"

class MaterialColors : public engine::Component {
 public:
  static constexpr const char* kGlowColor = "_GlowColor";

  void SetColor(const std::string& property, glm::vec4 value);
  glm::vec4 GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const { return mColors.count(property) != 0; }

  // The renderer's colour without glow (taken from the renderer when first needed).
  glm::vec4 baseColor();

 private:
  void Apply();
  engine::MeshRenderer* Renderer() const;
  std::map<std::string, glm::vec4> mColors;
  glm::vec4 mBase{1.0f};
  bool mHasBase = false;
};
