#pragma once
// Draws a shaded primitive at its object's transform (figures, dumbbells and the world are
// built from these).
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

enum class Primitive { Cube, Sphere, Cylinder, Capsule, Cone, Plane };

// Half the size of the box each primitive fills at unit scale: 1 across, except the cylinder and
// capsule (2 tall) and the plane (10 x 10, flat).
constexpr glm::vec3 HalfExtentsOf(Primitive p) {
  switch (p) {
    case Primitive::Cylinder:
    case Primitive::Capsule: return {0.5f, 1.0f, 0.5f};
    case Primitive::Plane: return {5.0f, 0.0f, 5.0f};
    default: return glm::vec3(0.5f);
  }
}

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
