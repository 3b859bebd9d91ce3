// The functions the page script (lifter.post.js) calls, exported from the module as
// Module._lifter_*. Strings returned stay valid until the next call of the same function.
#include <emscripten/emscripten.h>

#include <string>

#include "app/web/WebGame.h"
#include "engine/Scene.h"
#include "ui/panels/PanelStack.h"

extern "C" {

// phase: 0 down, 1 move, 2 up, 3 cancel; framebuffer pixels, origin bottom-left.
EMSCRIPTEN_KEEPALIVE void lifter_pointer(int phase, float x, float y) {
  if (phase < 0 || phase > 3) return;
  WebGame::Instance().Pointer(WebGame::PointerPhase(phase), glm::vec2(x, y));
}

// notches down the page (negative: up) at a point in framebuffer pixels, origin bottom-left.
EMSCRIPTEN_KEEPALIVE void lifter_wheel(float x, float y, float notches) {
  WebGame::Instance().Wheel(glm::vec2(x, y), notches);
}

// 1 play (Space), 2 backspace, 3 enter.
EMSCRIPTEN_KEEPALIVE void lifter_key(int key) {
  if (key < 1 || key > 3) return;
  WebGame::Instance().PressKey(WebGame::Key(key));
}

EMSCRIPTEN_KEEPALIVE const char* lifter_edit(int backspaces, const char* typed) {
  static std::string text;
  text = WebGame::Instance().Edit(backspaces, typed ? typed : "");
  return text.c_str();
}

// A gesture of the player (the browser lets the page make sound from then on).
EMSCRIPTEN_KEEPALIVE void lifter_gesture() { WebGame::Instance().OpenAudio(); }

EMSCRIPTEN_KEEPALIVE void lifter_visibility(int visible) { WebGame::Instance().SetVisible(visible != 0); }
EMSCRIPTEN_KEEPALIVE void lifter_pagehide() { WebGame::Instance().PageHide(); }
EMSCRIPTEN_KEEPALIVE void lifter_pageshow() { WebGame::Instance().PageShow(); }

EMSCRIPTEN_KEEPALIVE const char* lifter_command(const char* line) {
  static std::string answer;
  answer = WebGame::Instance().Command(line ? line : "");
  return answer.c_str();
}

// Back (Escape, the browser's back gesture): closes the top-most open panel of the UI library;
// 1 when one was closed. lifter_open_panels: how many are open now (the page mirrors them in
// the history, so the back gesture closes a panel instead of leaving the game).
EMSCRIPTEN_KEEPALIVE int lifter_back() {
  engine::Scene* scene = WebGame::Instance().scene();
  return scene && Utilities::Pattern::UI::PanelStack::HandleBack(*scene) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int lifter_open_panels() {
  engine::Scene* scene = WebGame::Instance().scene();
  return scene ? Utilities::Pattern::UI::PanelStack::OpenCount(*scene) : 0;
}

EMSCRIPTEN_KEEPALIVE int lifter_frames_pending() { return WebGame::Instance().framesPending(); }

}  // extern "C"
