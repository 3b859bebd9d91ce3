#pragma once
// The country flags as sprites "flags/<code>": simple painted versions of the flags of the
// countries the game lists (app/scene/CountryFlags.cpp), each a 3:2 field in a square cell.
#include <vector>

#include "platform/gl/SpriteArt.h"

namespace gl {

std::vector<SpriteRecipe> FlagRecipes();

}  // namespace gl
