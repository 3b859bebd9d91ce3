/*
 * Places active children that have a rectangle, overwriting their anchors, pivot, size and
 * position.
 */
#include "ui/widgets/GridLayoutGroup.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace Utilities::Components {

void GridLayoutGroup::Layout() {
  const int perRow = std::max(1, constraintCount);
  int i = 0;
  for (auto& child : object()->children()) {
    if (!child->activeSelf()) continue;
    auto* rt = child->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    // With two cells per row, index 5 lands in column 1, row 2.
    const int col = i % perRow, row = i / perRow;
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->pivot = {0.0f, 1.0f};
    rt->sizeDelta = cellSize;
    rt->anchoredPosition = {padding.x + float(col) * (cellSize.x + spacing.x),
                            -padding.y - float(row) * (cellSize.y + spacing.y)};
    // Counts only placed children, so skipped ones leave no gap.
    ++i;
  }
}

}  // namespace Utilities::Components
