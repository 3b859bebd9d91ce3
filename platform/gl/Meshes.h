#pragma once
// Vertex data of the shaded primitives. Sizes follow the usual engine convention, centred on the
// object's origin:
//   Cube      1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 (y from -1 to 1), capped
//   Capsule   diameter 1, height 2 overall (y from -1 to 1)
//   Cone      base diameter 1 at y = -0.5, apex at y = +0.5
//   Plane     10 x 10 in x/z, facing +y
#include <cstdint>
#include <vector>

#include "engine/MeshRenderer.h"

namespace gl {

struct MeshData {
  std::vector<float> vertices;  // x y z nx ny nz per vertex
  std::vector<uint16_t> indices;
  std::size_t vertexCount() const { return vertices.size() / 6; }
};

// `coarse`: the low-detail version, for things that cover few pixels.
MeshData BuildMesh(engine::Primitive shape, bool coarse = false);

}  // namespace gl
