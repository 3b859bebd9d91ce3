#pragma once
// A vertical scrolling grid. This object's rect is the viewport; the configured content (a child
// of it) holds the cells, laid out in rows of `columns` equal cells from the top left. A drag
// that starts inside the viewport moves the content with the pointer once it has travelled
// `dragThreshold`; the mouse wheel over the viewport moves it a row a notch. The scroll stops at
// both ends.
//
// The renderer does not clip, so the grid shows only the cells that overlap the viewport and
// hides the rest; a cell half out of the viewport is drawn whole, and the layout must cover the
// bands above and below the viewport (at least one cell high) with opaque widgets drawn after
// the grid. The grid owns its cells' visibility: do not show or hide them from elsewhere.
//
// A press that turns into a drag clicks nothing: the content's controls are switched off while
// the drag lasts (those that were off stay off).
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace ui {

class CanvasGroup;

class ScrollGrid : public engine::Component {
 public:
  // Configured.
  engine::Ref<engine::RectTransform> content;  // the cells' parent, a child of this object
  int columns = 4;
  glm::vec2 cellSize{200.0f, 200.0f};
  glm::vec2 spacing{0.0f, 0.0f};
  glm::vec2 padding{0.0f, 0.0f};  // from the viewport's top-left corner
  float dragThreshold = 20.0f;    // canvas units a press travels before it scrolls
  float wheelStep = 0.0f;         // canvas units a wheel notch scrolls; 0 = one row

  // How far the content is scrolled down, 0 (top) to maxOffset().
  float offset() const { return offset_; }
  float maxOffset() const;
  void ScrollTo(float offset);
  // Scrolls as little as needed to bring a cell's row wholly into view.
  void Reveal(const engine::Object* cell);
  bool dragging() const { return dragging_; }

  // Places every cell and shows those that overlap the viewport (every late update, and when
  // shown, so a new cell is placed before it is first drawn).
  void Layout();

  // The wheel at a screen point (pixels, origin bottom-left) scrolls the grid that owns the
  // top-most widget there; positive notches scroll down the list. False when no grid is there.
  static bool Wheel(engine::Scene& scene, glm::vec2 screen, float notches);

 protected:
  void Awake() override;
  void OnEnable() override { Layout(); }
  void OnDisable() override { EndDrag(); }
  void Update() override;
  void LateUpdate() override { Layout(); }

 private:
  glm::vec2 ViewportSize() const;  // in this object's own units
  float UnitsPerPixel() const;
  float RowHeight() const { return cellSize.y + spacing.y; }
  bool Owns(const engine::Object* hit) const;
  void EndDrag();

  float offset_ = 0.0f;
  bool tracking_ = false;  // a press began inside the viewport and is held
  bool dragging_ = false;  // ... and has moved far enough to scroll
  glm::vec2 pressAt_{0.0f};
  float pressOffset_ = 0.0f;
  engine::Ref<CanvasGroup> group_;
};

}  // namespace ui
