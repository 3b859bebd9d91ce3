#pragma once
// The bounding sphere of a mesh renderer in world space, for tests against a camera's view.
#include <glm/glm.hpp>

namespace engine {
class MeshRenderer;
}

struct RendererBounds {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};

// Radius at unit scale of each engine primitive (cube of side 1, sphere of diameter 1, cylinder
// and capsule 2 tall, cone 1 wide and 1 tall, plane 10 x 10), times the largest axis scale.
RendererBounds BoundsOf(const engine::MeshRenderer& renderer);

// The six planes of a view-projection matrix (normals inward, normalised).
struct ViewFrustum {
  glm::vec4 planes[6];
  explicit ViewFrustum(const glm::mat4& viewProjection);
  bool Intersects(const RendererBounds& b) const;
};
