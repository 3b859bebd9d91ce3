#include "engine/Links.h"

#include <utility>

#include "engine/Log.h"
#include "engine/WebLink.h"

namespace engine {
namespace {

Links::Opener& Installed() {
  static Links::Opener opener;
  return opener;
}

// A refused link as one readable log line: control characters shown as '?', long ones cut.
std::string Shown(const std::string& url) {
  std::string s = url.substr(0, 120);
  for (char& c : s)
    if ((unsigned char)c < 0x20 || c == 0x7F) c = '?';
  return url.size() > 120 ? s + "..." : s;
}

std::vector<std::string>& Recorded() {
  static std::vector<std::string> links;
  return links;
}

}  // namespace

void Links::Use(Opener opener) { Installed() = std::move(opener); }

bool Links::Open(const std::string& url) {
  // Checked here as well as in the platform's opener: a recording or a future opener must not
  // be handed a "javascript:" or "file:" link either.
  if (!IsWebLink(url)) {
    Log::Warning("open link: not an http(s) link, refused: '" + Shown(url) + "'");
    return false;
  }
  if (!Installed()) {
    Log::Warning("open link: this platform opens no links; refused: " + url);
    return false;
  }
  return Installed()(url);
}

Links::Opener Links::Recording() {
  return [](const std::string& url) {
    Recorded().push_back(url);
    Log::Info("open link (recorded): " + url);
    return true;
  };
}

std::vector<std::string> Links::TakeRecorded() { return std::exchange(Recorded(), {}); }

}  // namespace engine
