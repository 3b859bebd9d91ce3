#pragma once
// Lays its object's UI children out in a grid of equal cells, row by row from the top left,
// `constraintCount` cells to a row, every late update.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace Utilities::Components {

class GridLayoutGroup : public engine::Component {
 public:
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f, 0.0f};
  int constraintCount = 2;  // cells per row
  glm::vec2 padding{0.0f, 0.0f};  // from the top-left corner

  void Layout();

 protected:
  void LateUpdate() override { Layout(); }
  void OnEnable() override { Layout(); }
};

}  // namespace Utilities::Components
