#include "engine/Resources.h"

#include <cstdio>
#include <memory>
#include <utility>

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

bool Resources::LoadText(const std::string& name, std::string* out) { return ReadFile(PathOf(name), out); }

bool Resources::ReadFile(const std::string& path, std::string* out) {
  // In blocks, not through a stream a character at a time: the launch reads every content file
  // before the first frame.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  std::string text;
  char block[16384];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f.get())) > 0;) text.append(block, n);
  if (std::ferror(f.get())) return false;
  *out = std::move(text);
  return true;
}

}  // namespace engine
