#pragma once
// A coloured (optionally rounded) rectangle or a sprite, with a fill amount for gauges.
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Component {
 public:
  Image() = default;
  explicit Image(glm::vec4 c, float radius = 0.0f) : color(c), cornerRadius(radius) {}
  glm::vec4 color{1.0f};
  std::string sprite;         // procedural sprite name; empty = plain rectangle
  float cornerRadius = 0.0f;  // canvas units
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  bool raycastTarget = true;  // blocks presses from reaching what lies below
  bool preserveAspect = true;
  glm::vec4 outlineColor{0.0f};  // alpha 0 = no outline
  float outlineWidth = 0.0f;
  bool shadow = false;           // a soft drop shadow under panels and buttons
};

}  // namespace engine
