#pragma once
// Layout of a UI element inside its parent's rectangle, in canvas units (the 1080 x 1920
// reference layout, y up). Anchors are fractions of the parent's rectangle; the pivot is the
// point of this rectangle that `anchoredPosition` places; the object's local scale scales the
// element (and its children) about the pivot.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  glm::vec2 center() const { return min + size * 0.5f; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // Fixed size at an anchor point of the parent.
  void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotPoint = glm::vec2(0.5f)) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotPoint;
  }
  // Stretch over the parent with margins (left, bottom, right, top).
  void Stretch(glm::vec4 margins = glm::vec4(0.0f)) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {(margins.x - margins.z) * 0.5f, (margins.y - margins.w) * 0.5f};
    sizeDelta = {-(margins.x + margins.z), -(margins.y + margins.w)};
  }

  // This element's rectangle in canvas units and the scale applied to it.
  UiRect WorldRect() const;
  float WorldScale() const;
  // Put the pivot at a screen point (pixels, origin bottom-left).
  void SetScreenPosition(glm::vec2 screen);
  // The pivot in screen pixels.
  glm::vec2 ScreenPosition() const;

  struct Frame {
    glm::vec2 origin{0.0f};  // the pivot in canvas units
    glm::vec2 scale{1.0f};
    glm::vec2 size{0.0f};    // unscaled
    glm::vec2 pivot{0.5f};
  };
  Frame WorldFrame() const;
};

}  // namespace engine
