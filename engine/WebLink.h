#pragma once
// Which links the game hands to a browser or opener: http(s) only, and no control characters
// (they have no place in a link and could confuse the opener).
#include <string>

namespace engine {

bool IsWebLink(const std::string& url);

}  // namespace engine
