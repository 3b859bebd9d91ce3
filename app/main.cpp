// Lifter: the desktop game, or with --headless the automation driver.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/headless/HeadlessDriver.h"
#include "app/driver/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#ifdef LIFTER_WITH_DESKTOP
#include "app/desktop/Desktop.h"
#endif

namespace {

namespace fs = std::filesystem;

// This binary's own path, symlinks resolved; empty when it cannot be told.
fs::path OwnPath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) self = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
  return ec ? fs::path() : self;
}

bool IsUnder(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path rel = fs::weakly_canonical(path, ec).lexically_relative(fs::weakly_canonical(folder, ec));
  return !ec && !rel.empty() && *rel.begin() != "..";
}

// The content folder: an installed game keeps it at <prefix>/share/lifter/content beside
// <prefix>/bin/lifter, wherever the prefix was unpacked; a game run from its build tree reads
// the source tree's content/. False with the places looked in when there is none.
bool FindContent(const char* argv0, std::string* found, std::vector<std::string>* looked) {
  std::error_code ec;
  const fs::path self = OwnPath(argv0);
  std::vector<fs::path> candidates;
  if (!self.empty()) candidates.push_back(self.parent_path().parent_path() / "share" / "lifter" / "content");
#if defined(LIFTER_BUILD_DIR) && defined(LIFTER_CONTENT_DIR)
  // Only from the build tree: an installed copy must never pick up a checkout's files.
  if (!self.empty() && IsUnder(self, LIFTER_BUILD_DIR)) candidates.emplace_back(LIFTER_CONTENT_DIR);
#endif
  for (const fs::path& dir : candidates) {
    if (fs::is_directory(dir, ec)) {
      *found = dir.lexically_normal().string();
      return true;
    }
    looked->push_back(dir.lexically_normal().string());
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--version") {
      std::cout << "lifter " << LIFTER_VERSION << "\n";
      return 0;
    }
  }
  LaunchOptions options;
  std::string error;
  if (!options.Parse(argc, argv, &error)) {
    std::cerr << "lifter: " << error << "\n" << LaunchOptions::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << LaunchOptions::Usage() << "       lifter --version\n";
    return 0;
  }
  std::string content;
  std::vector<std::string> looked;
  if (!FindContent(argv[0], &content, &looked)) {
    std::cerr << "lifter: cannot start: the game's content folder is missing (looked in";
    for (const std::string& dir : looked) std::cerr << " " << dir;
    std::cerr << "); reinstall the game\n";
    return 4;
  }
  engine::Resources::SetRoot(content);
#ifdef LIFTER_WITH_DESKTOP
  if (!options.headless) return RunDesktop(options);
#else
  if (!options.headless) std::cerr << "lifter: this build has no window; running the headless driver\n";
#endif
  return RunHeadless(options, std::cin, std::cout);
}
