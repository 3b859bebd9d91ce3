#pragma once
// The root of a UI tree. Lays the 1080 x 1920 reference layout over the screen: the whole
// reference area stays visible, and the spare length of a taller or wider screen extends the
// canvas, so edge-anchored elements stay at the edges.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  int sortingOrder = 0;

  // Pixels per canvas unit for the current screen.
  static float ScaleFactor();
  // The canvas size in canvas units for the current screen.
  static glm::vec2 Size();
  // The first canvas of the current scene (overlay panels are created under it).
  static Canvas* First();
};

}  // namespace engine
