/*
 * Resolves a UI rectangle by walking up the parents to the canvas on each call. WorldFrame
 * combines the parent's frame with the anchors, pivot and offsets, and the other queries derive
 * from it. SetScreenPosition runs the same arithmetic backwards. Only the two screen functions
 * convert between pixels and canvas units.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

RectTransform::Frame CanvasFrame() {
  RectTransform::Frame f;
  f.size = Canvas::Size();
  // The frame's default pivot is the middle, so the canvas spans from 0 at the bottom left to its
  // size.
  f.origin = f.size * 0.5f;
  return f;
}

// The frame children of `o` are laid out in: its own if it is a UI element, the canvas frame
// at a canvas, otherwise its parent's (plain grouping objects pass layout through).
RectTransform::Frame ParentFrameOf(const Object* o) {
  if (!o) return CanvasFrame();
  if (auto* rt = o->GetComponent<RectTransform>()) return rt->WorldFrame();
  if (o->GetComponent<Canvas>()) return CanvasFrame();
  RectTransform::Frame f = ParentFrameOf(o->parent());
  // A grouping object passes on its scale, but its position has no effect on layout.
  f.scale *= glm::vec2(o->transform.localScale);
  return f;
}

}  // namespace

RectTransform::Frame RectTransform::WorldFrame() const {
  const Frame pf = ParentFrameOf(object()->parent());
  // The parent's edges measured from its pivot: size 200 with pivot 0.25 runs from -50 to 150.
  const glm::vec2 pmin = -pf.size * pf.pivot;
  const glm::vec2 pmax = pf.size * (1.0f - pf.pivot);
  const glm::vec2 boxMin = pmin + (pmax - pmin) * anchorMin;
  const glm::vec2 boxMax = pmin + (pmax - pmin) * anchorMax;
  Frame f;
  // With equal anchors the box is empty and sizeDelta is the size; stretched over a 1080 parent, a
  // sizeDelta of -40 gives 1040.
  f.size = (boxMax - boxMin) + sizeDelta;
  f.pivot = pivot;
  const glm::vec2 local = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  f.origin = pf.origin + pf.scale * local;
  // The element's own scale is in the frame's scale but not in its origin, so scaling leaves the
  // pivot in place and carries on to the children.
  f.scale = pf.scale * glm::vec2(transform().localScale);
  return f;
}

UiRect RectTransform::WorldRect() const {
  const Frame f = WorldFrame();
  UiRect r;
  r.size = f.size * f.scale;
  r.min = f.origin - r.size * f.pivot;
  return r;
}

float RectTransform::WorldScale() const { return WorldFrame().scale.y; }

void RectTransform::SetScreenPosition(glm::vec2 screen) {
  const glm::vec2 canvasPoint = screen / Canvas::ScaleFactor();
  const Frame pf = ParentFrameOf(object()->parent());
  const glm::vec2 pmin = -pf.size * pf.pivot;
  const glm::vec2 pmax = pf.size * (1.0f - pf.pivot);
  const glm::vec2 boxMin = pmin + (pmax - pmin) * anchorMin;
  const glm::vec2 boxMax = pmin + (pmax - pmin) * anchorMax;
  const glm::vec2 ref = boxMin + (boxMax - boxMin) * pivot;
  // A parent scaled to 0 on an axis would divide by zero, so 1 stands in.
  const glm::vec2 s(pf.scale.x != 0 ? pf.scale.x : 1.0f, pf.scale.y != 0 ? pf.scale.y : 1.0f);
  anchoredPosition = (canvasPoint - pf.origin) / s - ref;
}

glm::vec2 RectTransform::ScreenPosition() const { return WorldFrame().origin * Canvas::ScaleFactor(); }

}  // namespace engine
