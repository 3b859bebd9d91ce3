#pragma once
// Where a figure's shapes appear on the screen: each shown shape's box projected corner by
// corner through a camera, as one rectangle in screen pixels (origin bottom-left). Overlays that
// must keep clear of a body part (a face, a torso) place themselves from it.
#include <initializer_list>

#include <glm/glm.hpp>

namespace engine {
class Camera;
class Object;
}  // namespace engine

struct ScreenBox {
  glm::vec2 min{0.0f}, max{0.0f};
  bool valid = false;  // false when nothing is shown or a shape reaches behind the camera

  glm::vec2 size() const { return max - min; }
  bool Overlaps(const ScreenBox& o) const {
    return valid && o.valid && min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

// Every active shape under `root`, leaving out those under any object of `skip` (arms that
// swing about, say).
ScreenBox ProjectShapes(const engine::Object& root, const engine::Camera& cam,
                        std::initializer_list<const engine::Object*> skip = {});
