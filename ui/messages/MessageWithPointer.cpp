/*
 * Places an arrow and a message box around a target by turning the chosen side into an outward
 * unit vector. Both are anchored at the side's point and moved out along that vector, so the board
 * must cover the target for the anchors to mean the target's edge. The box is placed from the
 * arrow's size and active state, so those must be settled first.
 */
#include "ui/messages/MessageWithPointer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace Utilities::Components {
namespace {

// Puts `rt` at the target's point for the alignment, `distance` further out along the side.
void PlaceBeside(engine::RectTransform* rt, PointerAlignment a, float distance) {
  // Center has no side of its own, so it uses the top middle, matching the straight-up direction
  // Outward gives it.
  const glm::vec2 anchor = a == PointerAlignment::Center ? glm::vec2(0.5f, 1.0f) : AnchorOf(a);
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = MessageWithPointer::Outward(a) * distance;
}

// How far the centre of a box of `size` lies from its edge along unit direction `d`.
float HalfExtent(glm::vec2 size, glm::vec2 d) { return std::fabs(d.x) * size.x * 0.5f + std::fabs(d.y) * size.y * 0.5f; }

// Shifts the element so its rectangle stays inside the canvas.
void KeepOnCanvas(engine::RectTransform* rt) {
  const engine::UiRect r = rt->WorldRect();
  const glm::vec2 canvas = engine::Canvas::Size();
  glm::vec2 shift(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    if (r.min[axis] < 0) shift[axis] = -r.min[axis];
    else if (r.min[axis] + r.size[axis] > canvas[axis]) shift[axis] = canvas[axis] - (r.min[axis] + r.size[axis]);
  }
  if (shift == glm::vec2(0.0f)) return;
  const engine::RectTransform::Frame f = rt->WorldFrame();
  // The shift is in canvas units but anchoredPosition is in the parent's, so the element's own
  // scale is divided out first: a parent scale of 2 turns a shift of 30 into 15.
  const glm::vec2 parentScale(f.scale.x / std::max(1e-6f, rt->transform().localScale.x),
                              f.scale.y / std::max(1e-6f, rt->transform().localScale.y));
  rt->anchoredPosition += shift / glm::max(parentScale, glm::vec2(1e-6f));
}

void CoverParent(engine::Object* board) {
  auto* rt = board->GetComponent<engine::RectTransform>();
  if (!rt) rt = board->AddComponent<engine::RectTransform>();
  rt->Stretch();
}

}  // namespace

glm::vec2 MessageWithPointer::Outward(PointerAlignment a) {
  if (a == PointerAlignment::Center) return {0.0f, 1.0f};
  // Center must be handled before this: its difference is zero and cannot be normalized.
  const glm::vec2 d = AnchorOf(a) - glm::vec2(0.5f);
  return glm::normalize(d);
}

void MessageWithPointer::PointToTarget(engine::RectTransform* pTarget, PointerAlignment pAlignment, float pOffset,
                                       bool pPostValidate) {
  engine::RectTransform* a = arrow.get();
  if (!a || !pTarget) return;
  if (object()->parent() == pTarget->object()) CoverParent(object());
  const glm::vec2 out = Outward(pAlignment);
  PlaceBeside(a, pAlignment, HalfExtent(a->sizeDelta, out) + pOffset);
  // The arrow is drawn pointing up: turn it to point back in, against the outward direction.
  const float degrees = glm::degrees(std::atan2(-out.y, -out.x)) - 90.0f;
  // For Top, out is (0, 1), so the angle is -90 - 90 = -180 and the up-pointing arrow turns to
  // point down.
  a->transform().localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
  if (pPostValidate) KeepOnCanvas(a);
}

void MessageWithPointer::MessageToTarget(engine::RectTransform* pTarget, const std::string& pMessage,
                                         PointerAlignment pAlignment, glm::vec2 pSize, float pOffset,
                                         bool pPostValidate) {
  engine::RectTransform* box = messageBox.get();
  if (!box || !pTarget) return;
  if (object()->parent() == pTarget->object()) CoverParent(object());
  if (engine::Text* t = label.get()) t->text = pMessage;
  box->sizeDelta = pSize;
  const glm::vec2 out = Outward(pAlignment);
  float arrowLength = 0;
  if (engine::RectTransform* a = arrow.get(); a && a->object()->activeSelf()) arrowLength = HalfExtent(a->sizeDelta, out) * 2.0f;
  // At Top, a 40 tall arrow, an offset of 30 and a 160 tall box put the box's centre 40 + 30 + 80
  // = 150 above the edge.
  PlaceBeside(box, pAlignment, arrowLength + pOffset + HalfExtent(pSize, out));
  if (pPostValidate) KeepOnCanvas(box);
}

}  // namespace Utilities::Components
