#include "engine/Resources.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::string& RootPath() {
#ifdef __EMSCRIPTEN__
  static std::string root = "/content";
#else
  static std::string root = LIFTER_CONTENT_DIR;
#endif
  return root;
}
}  // namespace

void Resources::SetRoot(const std::string& path) { RootPath() = path; }
const std::string& Resources::Root() { return RootPath(); }
std::string Resources::PathOf(const std::string& name) { return RootPath() + "/" + name; }

bool Resources::LoadText(const std::string& name, std::string* out) {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

}  // namespace engine
