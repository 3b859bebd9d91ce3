#include "components/effects/ScreenBounds.h"

#include <vector>

#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"

namespace {

bool Under(const engine::Object* o, std::initializer_list<const engine::Object*> skip) {
  for (; o; o = o->parent())
    for (const engine::Object* s : skip)
      if (s == o) return true;
  return false;
}

}  // namespace

ScreenBox ProjectShapes(const engine::Object& root, const engine::Camera& cam,
                        std::initializer_list<const engine::Object*> skip) {
  ScreenBox box;
  if (!root.activeInHierarchy()) return box;
  std::vector<engine::MeshRenderer*> shapes;
  root.GetComponentsInChildren(shapes);
  glm::vec2 lo(1e30f), hi(-1e30f);
  bool any = false;
  for (const engine::MeshRenderer* m : shapes) {
    if (!m->object()->activeInHierarchy() || Under(m->object(), skip)) continue;
    // The primitives' own extents: unit boxes, except the 2-tall cylinder and capsule.
    glm::vec3 e(0.5f);
    if (m->shape == engine::Primitive::Cylinder || m->shape == engine::Primitive::Capsule) e.y = 1.0f;
    if (m->shape == engine::Primitive::Plane) e = {5.0f, 0.0f, 5.0f};
    const glm::mat4 world = m->object()->transform.LocalToWorldMatrix();
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 corner((c & 1 ? 1.0f : -1.0f) * e.x, (c & 2 ? 1.0f : -1.0f) * e.y, (c & 4 ? 1.0f : -1.0f) * e.z);
      const glm::vec3 p = cam.WorldToScreenPoint(glm::vec3(world * glm::vec4(corner, 1.0f)));
      if (p.z <= 0) return box;
      lo = glm::min(lo, glm::vec2(p));
      hi = glm::max(hi, glm::vec2(p));
      any = true;
    }
  }
  if (!any) return box;
  box.min = lo;
  box.max = hi;
  box.valid = true;
  return box;
}
