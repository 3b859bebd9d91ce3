/*
 * Derives the canvas scale and size from the current screen on each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Scene.h"

namespace engine {

float Canvas::ScaleFactor() {
  // The smaller ratio wins: 1080 x 2400 pixels gives min(1, 1.25) = 1 and a canvas 2400 units
  // high.
  return std::min(float(Screen::width()) / kReferenceWidth, float(Screen::height()) / kReferenceHeight);
}

glm::vec2 Canvas::Size() {
  const float k = ScaleFactor();
  return {float(Screen::width()) / k, float(Screen::height()) / k};
}

Canvas* Canvas::First() {
  Scene* s = Scene::Current();
  return s ? s->FindObjectOfType<Canvas>(true) : nullptr;
}

}  // namespace engine
