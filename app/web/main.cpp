// Lifter in the browser: start the game, then let the browser's animation frames drive the one
// frame function. main() returns at once; the runtime stays alive for the frames and the page.
#include <emscripten/emscripten.h>

#include <string>

#include "app/web/WebGame.h"

namespace {
void RunFrame() { WebGame::Instance().Frame(); }
}  // namespace

int main() {
  std::string error;
  // On failure the log and the page say why; nothing runs.
  if (!WebGame::Instance().Start(&error)) return 0;
  // The first frame now, not at the next animation frame: the browser's GPU work for it (the
  // most of its cost) starts up to a frame sooner.
  RunFrame();
  emscripten_set_main_loop(RunFrame, 0, false);
  return 0;
}
