#pragma once
// Which side of a target a pointer board stands on.
#include <glm/glm.hpp>

namespace Utilities::Components {

enum class PointerAlignment { TopLeft = 0, Top = 1, TopRight = 2, Left = 3, Center = 4, Right = 5, BotLeft = 6, Bot = 7, BotRight = 8 };

// The point of the target's rectangle the alignment names, as fractions (0..1, y up).
inline glm::vec2 AnchorOf(PointerAlignment a) {
  const int i = static_cast<int>(a);
  if (i < 0 || i > 8) return {0.5f, 0.5f};
  return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

}  // namespace Utilities::Components
