/*
 * Turns drags, wheel notches and reveal requests into one scroll offset and places the cells from
 * it. All three go through ScrollTo, which clamps the offset and calls Layout. Layout also runs on
 * enable and on every late update, so changes to the cells or the viewport are picked up without a
 * scroll. A drag is followed by Update from press to release, and EndDrag closes it on release or
 * on disable.
 */
#include "ui/widgets/ScrollGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"
#include "ui/panels/CanvasGroup.h"

namespace ui {

void ScrollGrid::Awake() {
  if (!content) {
    engine::Log::Warning("ScrollGrid: no content on " + object()->name + "; nothing scrolls");
    return;
  }
  engine::Object* c = content->object();
  group_ = c->GetComponent<CanvasGroup>();
  if (!group_) group_ = c->AddComponent<CanvasGroup>();
}

glm::vec2 ScrollGrid::ViewportSize() const {
  auto* rt = object()->GetComponent<engine::RectTransform>();
  return rt ? rt->WorldFrame().size : glm::vec2(0.0f);
}

// A rect scale of 1 under a canvas scale of 2 gives 0.5 units per pixel. A scale of zero or less
// gives 0, so a drag then moves nothing instead of dividing by zero.
float ScrollGrid::UnitsPerPixel() const {
  auto* rt = object()->GetComponent<engine::RectTransform>();
  const float scale = (rt ? rt->WorldFrame().scale.y : 1.0f) * engine::Canvas::ScaleFactor();
  return scale > 0 ? 1.0f / scale : 0.0f;
}

float ScrollGrid::maxOffset() const {
  if (!content) return 0.0f;
  const int perRow = std::max(1, columns);
  const int cells = int(content->object()->childCount());
  // Rounds up so a part-filled last row counts: 9 cells in 4 columns give (9 + 3) / 4 = 3 rows.
  const int rows = (cells + perRow - 1) / perRow;
  if (rows == 0) return 0.0f;
  // Three rows of 200 with spacing 10 and padding 20 make 40 + 600 + 20 = 660; a viewport of 500
  // leaves 160 to scroll.
  const float height = 2.0f * padding.y + float(rows) * cellSize.y + float(rows - 1) * spacing.y;
  return std::max(0.0f, height - ViewportSize().y);
}

void ScrollGrid::ScrollTo(float offset) {
  // NaN from a degenerate viewport stays at the top.
  offset_ = std::isfinite(offset) ? std::clamp(offset, 0.0f, maxOffset()) : 0.0f;
  Layout();
}

void ScrollGrid::Reveal(const engine::Object* cell) {
  if (!content || !cell) return;
  const auto& cells = content->object()->children();
  const auto it = std::find_if(cells.begin(), cells.end(), [cell](const auto& c) { return c.get() == cell; });
  if (it == cells.end()) return;
  const int row = int(it - cells.begin()) / std::max(1, columns);
  const float top = padding.y + float(row) * RowHeight();
  const float bottom = top + cellSize.y;
  // A row already in view moves nothing. With the sizes above, row 2 spans 440 to 640, so from
  // offset 0 it scrolls to 640 + 20 - 500 = 160.
  if (top < offset_)
    ScrollTo(top - padding.y);
  else if (bottom > offset_ + ViewportSize().y)
    ScrollTo(bottom + padding.y - ViewportSize().y);
}

void ScrollGrid::Layout() {
  if (!content) return;
  // The limit may have shrunk since the offset was set, for example when cells were removed.
  offset_ = std::clamp(offset_, 0.0f, maxOffset());
  const glm::vec2 view = ViewportSize();
  engine::RectTransform* c = content.get();
  // With anchors and pivot at the top left and y running up, a positive offset lifts the content.
  c->anchorMin = c->anchorMax = c->pivot = {0.0f, 1.0f};
  c->anchoredPosition = {0.0f, offset_};
  c->sizeDelta = {view.x, maxOffset() + view.y};

  const int perRow = std::max(1, columns);
  // Showing a cell runs its hooks, which may change the list: walk a copy.
  std::vector<engine::Object*> cells;
  for (auto& child : content->object()->children()) cells.push_back(child.get());
  int i = 0;
  for (engine::Object* child : cells) {
    auto* rt = child->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    const int col = i % perRow, row = i / perRow;
    ++i;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
    rt->sizeDelta = cellSize;
    // Rows go down, hence the negative y: with 4 columns, index 6 is column 2, row 1.
    rt->anchoredPosition = {padding.x + float(col) * (cellSize.x + spacing.x), -(padding.y + float(row) * RowHeight())};
    // The cell's top and bottom measured down from the viewport's top edge.
    const float top = -offset_ + padding.y + float(row) * RowHeight();
    const float bottom = top + cellSize.y;
    // The tests are strict, so a cell that only touches an edge of the viewport is hidden.
    child->SetActive(bottom > 0.0f && top < view.y);
  }
}

bool ScrollGrid::Owns(const engine::Object* hit) const {
  for (const engine::Object* o = hit; o; o = o->parent())
    if (o == object()) return true;
  return false;
}

void ScrollGrid::Update() {
  const glm::vec2 pointer = engine::Input::pointerPosition();
  if (engine::Input::GetPointerDown() && !tracking_ && Owns(engine::UiInput::HitTest(*scene(), pointer))) {
    tracking_ = true;
    pressAt_ = pointer;
    pressOffset_ = offset_;
  }
  if (!tracking_) return;
  if (!engine::Input::GetPointer()) {
    EndDrag();
    return;
  }
  // Screen y runs up, like the canvas: a finger moving up pulls the list up (scrolls down).
  const float moved = (pointer.y - pressAt_.y) * UnitsPerPixel();
  if (!dragging_ && std::fabs(moved) >= dragThreshold) {
    dragging_ = true;
    if (group_) group_->SetInteractable(false);
  }
  // Measured from the press, not from the last frame, so clamping at an end loses no pointer
  // travel: pressed at offset 100 and moved 30 units up, the list goes to 130.
  if (dragging_) ScrollTo(pressOffset_ + moved);
}

void ScrollGrid::EndDrag() {
  tracking_ = false;
  // A press that never became a drag did not switch the group off, so it must not switch it on.
  if (!dragging_) return;
  dragging_ = false;
  // The release that ended the drag has been handled already (input comes before the frame),
  // so the controls may take presses again.
  if (group_) group_->SetInteractable(true);
}

bool ScrollGrid::Wheel(engine::Scene& scene, glm::vec2 screen, float notches) {
  if (!std::isfinite(notches)) return false;
  // Climbs from the hit widget, so of nested grids the innermost enabled one takes the wheel, even
  // when already at its end.
  for (engine::Object* o = engine::UiInput::HitTest(scene, screen); o; o = o->parent()) {
    ScrollGrid* grid = o->GetComponent<ScrollGrid>();
    if (!grid || !grid->isActiveAndEnabled()) continue;
    const float step = grid->wheelStep > 0 ? grid->wheelStep : grid->RowHeight();
    grid->ScrollTo(grid->offset_ + notches * step);
    return true;
  }
  return false;
}

}  // namespace ui
