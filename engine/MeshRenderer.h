#pragma once
// Draws a shaded primitive at its object's transform (figures, dumbbells and the world are
// built from these).
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

enum class Primitive { Cube, Sphere, Cylinder, Capsule, Cone, Plane };

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(Primitive s, glm::vec4 c) : shape(s), color(c) {}
  Primitive shape = Primitive::Cube;
  glm::vec4 color{1.0f};
  float shininess = 0.25f;  // 0 = matte, 1 = glossy
  bool unlit = false;       // sky dome, glow: no lighting
};

}  // namespace engine
