#include "ui/widgets/UIGridScaler.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace Utilities::Components {

void UIGridScaler::Validate() {
  if (!mGridLayoutGroup) mGridLayoutGroup = object()->GetComponent<GridLayoutGroup>();
  GridLayoutGroup* grid = mGridLayoutGroup.get();
  auto* rt = object()->GetComponent<engine::RectTransform>();
  if (!grid || !rt) return;
  const glm::vec2 container = rt->sizeDelta;
  // At most the maximum first, then at least the minimum: the minimum wins when they cross.
  if (autoScaleWidth) {
    float w = std::min(grid->cellSize.x, container.x * cellMaxWidth / 100.0f);
    grid->cellSize.x = std::max(w, container.x * cellMinWidth / 100.0f);
  }
  if (autoScaleHeight) {
    float h = std::min(grid->cellSize.y, container.y * cellMaxHeight / 100.0f);
    grid->cellSize.y = std::max(h, container.y * cellMinHeight / 100.0f);
  }
}

}  // namespace Utilities::Components
