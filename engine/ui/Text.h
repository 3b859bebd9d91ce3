#pragma once
// A text label. Text is drawn on one line unless `wrap` is set; what does not fit is shrunk
// down to `minFontSize` and then cut with an ellipsis, never spilled.
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  Text() = default;
  Text(std::string t, float size, glm::vec4 c = glm::vec4(1.0f)) : text(std::move(t)), fontSize(size), color(c) {}
  std::string text;
  float fontSize = 48.0f;  // canvas units (cap-to-descender height)
  float minFontSize = 20.0f;
  glm::vec4 color{1.0f};
  TextAlign align = TextAlign::Center;
  bool wrap = false;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0 = none
  bool raycastTarget = false;
};

}  // namespace engine
