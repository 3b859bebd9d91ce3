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
      const glm::vec3 e = engine::HalfExtentsOf(m->shape);
      for (int c = 0; c < 8; ++c) {
        const glm::vec4 corner((c & 1 ? 1.0f : -1.0f) * e.x, (c & 2 ? 1.0f : -1.0f) * e.y,
                               (c & 4 ? 1.0f : -1.0f) * e.z, 1.0f);
        const glm::vec4 v = toView * corner;
        if (v.z >= 0) {
          behind = true;
          return;
        }
        const glm::vec4 clip = proj * v;
        const float w = clip.w != 0 ? clip.w : 1e-6f;
        const glm::vec2 p = (glm::vec2(clip) / w * 0.5f + 0.5f) * screen;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        any = true;
      }
    }
    for (const auto& child : o.children()) Visit(*child, toView);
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
