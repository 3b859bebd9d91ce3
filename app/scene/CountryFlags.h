#pragma once
// The countries whose flags are packaged with the game: duel fighters carry one of these codes
// and their card shows the texture "flags/" + code, painted by the renderer's flag art
// (platform/gl/FlagArt.cpp, which paints exactly these).
#include <string>
#include <vector>

const std::vector<std::string>& CountryFlagCodes();
