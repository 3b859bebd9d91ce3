#include "components/effects/ScreenBounds.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"

namespace {

bool Skipped(const engine::Object* o, std::initializer_list<const engine::Object*> skip) {
  for (const engine::Object* s : skip)
    if (s == o) return true;
  return false;
}

struct Projection {
  glm::mat4 proj;
  glm::vec2 screen;
  std::initializer_list<const engine::Object*> skip;
  glm::vec2 lo{1e30f}, hi{-1e30f};
  bool any = false, behind = false;

  // Down the tree with each object's matrix built from its parent's, once an object (a shape's
  // own walk up to the root for every shape costs the tree's depth each).
  void Visit(const engine::Object& o, const glm::mat4& parentToView) {
    if (behind || !o.activeSelf() || Skipped(&o, skip)) return;
    const glm::mat4 toView = parentToView * o.transform.LocalMatrix();
    if (auto* m = o.GetComponent<engine::MeshRenderer>()) {
      if (!Corners(toView, engine::HalfExtentsOf(m->shape))) {
        behind = true;
        return;
      }
    }
    for (const auto& child : o.children()) Visit(*child, toView);
  }

  // The box of half extents `e` corner by corner. Each corner is toView * (+-e, 1) as glm sums
  // it, ((c0 x + c1 y) + (c2 z + c3)), from the three products taken once: a product's sign
  // flips exactly, so every corner comes out to the bit. The corners go through side by side
  // (the divisions overlap) and into the box in order. False when one reaches behind the eye.
  bool Corners(const glm::mat4& toView, const glm::vec3& e) {
    const glm::vec4 ax = toView[0] * e.x, ay = toView[1] * e.y, az = toView[2] * e.z, t = toView[3];
    float vx[8], vy[8], vz[8], vw[8];
    for (int c = 0; c < 8; ++c) {
      const glm::vec4 v = ((c & 1 ? ax : -ax) + (c & 2 ? ay : -ay)) + ((c & 4 ? az : -az) + t);
      vx[c] = v.x;
      vy[c] = v.y;
      vz[c] = v.z;
      vw[c] = v.w;
    }
    bool behind = false;
    for (int c = 0; c < 8; ++c) behind |= vz[c] >= 0;
    if (behind) return false;
    // clip = proj * v, its x, y and w, summed as glm sums them.
    float px[8], py[8];
    for (int c = 0; c < 8; ++c) {
      const float cx = (proj[0].x * vx[c] + proj[1].x * vy[c]) + (proj[2].x * vz[c] + proj[3].x * vw[c]);
      const float cy = (proj[0].y * vx[c] + proj[1].y * vy[c]) + (proj[2].y * vz[c] + proj[3].y * vw[c]);
      const float cw = (proj[0].w * vx[c] + proj[1].w * vy[c]) + (proj[2].w * vz[c] + proj[3].w * vw[c]);
      const float w = cw != 0 ? cw : 1e-6f;
      px[c] = (cx / w * 0.5f + 0.5f) * screen.x;
      py[c] = (cy / w * 0.5f + 0.5f) * screen.y;
    }
    glm::vec2 l = lo, h = hi;
    for (int c = 0; c < 8; ++c) {
      const glm::vec2 p(px[c], py[c]);
      l = glm::min(l, p);
      h = glm::max(h, p);
    }
    lo = l;
    hi = h;
    any = true;
    return true;
  }
};

}  // namespace

ScreenBox ProjectShapes(const engine::Object& root, const engine::Camera& cam,
                        std::initializer_list<const engine::Object*> skip) {
  ScreenBox box;
  if (!root.activeInHierarchy()) return box;
  Projection p{cam.ProjectionMatrix(), glm::vec2(float(engine::Screen::width()), float(engine::Screen::height())),
               skip};
  const engine::Object* parent = root.parent();
  const glm::mat4 parentToView = cam.ViewMatrix() * (parent ? parent->transform.LocalToWorldMatrix() : glm::mat4(1.0f));
  p.Visit(root, parentToView);
  if (p.behind || !p.any) return box;
  box.min = p.lo;
  box.max = p.hi;
  box.valid = true;
  return box;
}
