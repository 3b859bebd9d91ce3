#pragma once
// A text label. Text is drawn on one line unless `wrap` is set; what does not fit is shrunk
// down to `minFontSize` and then cut with an ellipsis, never spilled.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  Text() { ++made_; }
  Text(std::string t, float size, glm::vec4 c = glm::vec4(1.0f)) : text(std::move(t)), fontSize(size), color(c) {
    ++made_;
  }
  // How many texts have been made so far: a pass over every text of a tree looks again only
  // when this moved.
  static std::uint64_t Made() { return made_; }
  std::string text;
  float fontSize = 48.0f;  // canvas units (cap-to-descender height)
  float minFontSize = 20.0f;
  glm::vec4 color{1.0f};
  TextAlign align = TextAlign::Center;
  bool wrap = false;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0 = none
  bool raycastTarget = false;

 private:
  static inline std::uint64_t made_ = 0;
};

}  // namespace engine
