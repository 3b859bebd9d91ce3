#include "engine/WebLink.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool IsWebLink(const std::string& url) {
  // Eight characters cover the longer prefix; a shorter string is simply taken whole.
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (head.rfind("http://", 0) != 0 && head.rfind("https://", 0) != 0) return false;
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

}  // namespace engine
