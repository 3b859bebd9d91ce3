/*
 * Reduces a renderer to a world-space sphere and tests it against six planes taken from a matrix.
 * The test errs towards keeping: a sphere just outside a corner of the view may still pass.
 */
#include "components/effects/RendererBounds.h"

#include <algorithm>

#include "engine/MeshRenderer.h"
#include "engine/Object.h"

namespace {
constexpr float kUnitRadius[] = {0.8661f, 0.5f, 1.1181f, 1.0f, 0.7072f, 7.0711f};
}

RendererBounds BoundsOf(const engine::MeshRenderer& renderer) {
  const glm::mat4 m = renderer.object()->transform.LocalToWorldMatrix();
  const glm::mat3 m3(m);
  const int shape = std::clamp(static_cast<int>(renderer.shape), 0, int(std::size(kUnitRadius)) - 1);
  // The columns' lengths are the axis scales; a unit radius of 0.5 under scales 1, 2 and 3 gives
  // 1.5.
  const float reach = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
  return {glm::vec3(m[3]), reach * kUnitRadius[shape]};
}

ViewFrustum::ViewFrustum(const glm::mat4& m) {
  // glm indexes by column first, so the rows are gathered by hand.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
      r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    // Unit normals make the plane test a true distance, comparable with the radius.
    const float len = glm::length(glm::vec3(p[i]));
    planes[i] = len > 0 ? p[i] / len : p[i];
  }
}

bool ViewFrustum::Intersects(const RendererBounds& b) const {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), b.centre) + p.w < -b.radius) return false;
  return true;
}
