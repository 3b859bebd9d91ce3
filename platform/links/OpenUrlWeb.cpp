#include "platform/links/OpenUrl.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/WebLink.h"

namespace {

EM_JS(int, lifter_open_tab, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
  } catch (e) {
    console.warn("lifter: cannot open a tab: " + e);
    return 0;
  }
});


}  // namespace

bool OpenUrl(const std::string& url) {
  if (!engine::IsWebLink(url)) {
    engine::Log::Warning("open link: not an http(s) link, ignored: '" + url + "'");
    return false;
  }
  // A popup blocker may still refuse a tab opened outside a tap; window.open then returns null
  // without throwing, which is no fault of ours and not worth a second line.
  if (!lifter_open_tab(url.c_str())) return false;
  engine::Log::Info("open link: " + url);
  return true;
}
