#pragma once
// Loads resources packaged with the game (the content folder) by name.
#include <string>

namespace engine {

class Resources {
 public:
  // The content folder; defaults to the source tree's content/ (native) or /content (web).
  static void SetRoot(const std::string& path);
  static const std::string& Root();
  static std::string PathOf(const std::string& name);
  // Whole text of a resource file ("ListItem.json", "PlayerName.txt"); false when missing.
  static bool LoadText(const std::string& name, std::string* out);
  // Whole content of the file at `path`, read in blocks through stdio (a stream would link the
  // whole C++ locale into the web build); false, with *out untouched, when it cannot be read.
  static bool ReadFile(const std::string& path, std::string* out);
};

}  // namespace engine
