#pragma once
// The primary pointer (mouse or first touch) as components read it: pressed this frame, held,
// released this frame, and its position in screen pixels (origin bottom-left).
#include <glm/glm.hpp>

namespace engine {

class Input {
 public:
  static bool GetPointerDown() { return S().down; }
  static bool GetPointer() { return S().held; }
  static bool GetPointerUp() { return S().up; }
  static glm::vec2 pointerPosition() { return S().pos; }

  // Platform side.
  static void PointerPressed(glm::vec2 pos) { S().down = true; S().held = true; S().pos = pos; }
  static void PointerMoved(glm::vec2 pos) { S().pos = pos; }
  static void PointerReleased(glm::vec2 pos) { S().up = true; S().held = false; S().pos = pos; }
  static void EndFrame() { S().down = false; S().up = false; }
  static void Reset() { S() = State{}; }

 private:
  struct State {
    bool down = false, held = false, up = false;
    glm::vec2 pos{0.0f};
  };
  static State& S() {
    static State s;
    return s;
  }
};

// The drawable surface in pixels (window or canvas), set by the platform.
class Screen {
 public:
  static int width() { return S().w; }
  static int height() { return S().h; }
  static void SetSize(int w, int h) {
    S().w = w > 0 ? w : 1;
    S().h = h > 0 ? h : 1;
  }

 private:
  struct State {
    int w = 540, h = 960;
  };
  static State& S() {
    static State s;
    return s;
  }
};

}  // namespace engine
