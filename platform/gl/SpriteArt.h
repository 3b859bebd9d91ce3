#pragma once
// The art of every named sprite, drawn with SpritePainter (no image files). The names are the
// ones the scene refers to: "item_1".."item_30", "coin", "muscle", the boost and menu icons,
// portraits, flags, and the soft "circle" and "glow".
#include <functional>
#include <string>
#include <vector>

namespace gl {

class SpritePainter;

struct SpriteRecipe {
  std::string name;
  std::function<void(SpritePainter&)> draw;
};

std::vector<SpriteRecipe> SpriteRecipes();

}  // namespace gl
