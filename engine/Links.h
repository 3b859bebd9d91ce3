#pragma once
// Opening a web link outside the game (the store page). The game asks here; the front-end
// installs its platform's opener (desktop: the browser through xdg-open, web: a new tab). Only
// http and https links reach the opener. With no opener installed a link is logged and refused.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Links {
 public:
  // True when the platform took the link (it opens in its own time; nothing is awaited).
  using Opener = std::function<bool(const std::string& url)>;

  static void Use(Opener opener);
  // False, with one log line, for a link that is not http(s) or when no opener is installed.
  static bool Open(const std::string& url);

  // An opener that opens nothing and keeps every link it is given, for the headless driver and
  // tests; TakeRecorded returns them in order, since the last call.
  static Opener Recording();
  static std::vector<std::string> TakeRecorded();
};

}  // namespace engine
