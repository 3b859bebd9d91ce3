#pragma once
// A skinned mesh's geometry: vertices and the triangle index list (three indices a face, wound
// counter-clockwise as seen from the front).
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"

class SkinnedMeshRenderer : public engine::Component {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
};
