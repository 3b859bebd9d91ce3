#pragma once
// Whether the pointer is over the UI. Every element the pointer lies on counts, not only the top
// one: an element takes part when it is shown and takes presses (an image or label that is a
// raycast target, or a control). The UI is everything under a root canvas, the engine's UI layer.
#include <glm/glm.hpp>

namespace engine {
class Scene;
}

class RaycastUtilities {
 public:
  static constexpr int kUiLayer = 5;

  // At the current pointer position in the current scene.
  static bool IsPointerOverUIElement();
  static bool IsPointerOverUIButtonElement();
  // At a screen point (pixels, origin bottom-left).
  static bool IsPointerOverUIElement(engine::Scene& scene, glm::vec2 screen);
  static bool IsPointerOverUIButtonElement(engine::Scene& scene, glm::vec2 screen);
};
