#pragma once
// Handing a text to the system's clipboard (the save code). The front-end installs its
// platform's writer (the web page: navigator.clipboard); without one nothing is copied and the
// game shows the text for the player to copy by hand.
#include <functional>
#include <string>

namespace engine {

class Clipboard {
 public:
  // True when the platform took the text (the browser may still refuse it later, unseen).
  using Writer = std::function<bool(const std::string& text)>;

  static void Use(Writer writer);
  static bool Available();
  static bool Copy(const std::string& text);
};

}  // namespace engine
