#pragma once
// The game's GLFW window: portrait, resizable, HiDPI-aware, with an OpenGL ES 3.0 context made
// through EGL. Input arrives as a queue of events in framebuffer pixels (origin bottom-left).
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct GLFWwindow;

struct WindowEvent {
  // Back: Escape. Wheel: at the cursor, `amount` notches down the page (negative: up).
  enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, Text, Backspace, Enter, Space, Back, Focus, Iconify };
  Kind kind;
  glm::vec2 pos{0};      // pointer events: framebuffer pixels, origin bottom-left
  std::string text;      // Text: UTF-8
  bool on = false;       // Focus: gained; Iconify: iconified
  float amount = 0;      // Wheel: notches
};

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Opens the window; on failure *error is a sentence for the player saying what is missing.
  bool Open(int width, int height, const char* title, std::string* error);
  // Events since the last call.
  std::vector<WindowEvent> Poll();
  bool closeRequested() const;
  void Swap();
  // The GL context is current on one thread at a time: the thread that opened the window lets
  // go of it, another takes it (the renderer's set-up runs beside the game's launch), then back.
  void ReleaseContext();
  void MakeContextCurrent();
  int framebufferWidth() const { return fbW_; }
  int framebufferHeight() const { return fbH_; }
  // Framebuffer pixels per window unit (2 on a HiDPI screen).
  float pixelRatio() const;
  const std::string& glVersion() const { return glVersion_; }
  // Puts text on the system clipboard (the save code). Ctrl+V (or Shift+Insert) arrives as a
  // Text event of the clipboard's text, without its line breaks and tabs, at most kMaxPaste bytes.
  void SetClipboard(const std::string& text);
  static constexpr std::size_t kMaxPaste = 2u << 20;
  // What the renderer should do itself against jagged edges: nothing (the window multisamples,
  // or software GL unless asked), multisample a framebuffer of its own (LIFTER_MSAA=1 on
  // software GL), or smooth the edges after drawing (LIFTER_MSAA=smooth on software GL).
  enum class RendererAntiAliasing { None, Multisample, EdgeSmoothing };
  RendererAntiAliasing rendererAntiAliasing() const { return rendererAa_; }

 private:
  static DesktopWindow* From(GLFWwindow* w);
  bool MakeWindow(int width, int height, const char* title, int api, int samples);
  static bool IsSoftwareRenderer();
  void UpdateSize();
  glm::vec2 ToFramebuffer(double x, double y) const;

  GLFWwindow* window_ = nullptr;
  bool glfwReady_ = false;
  int fbW_ = 0, fbH_ = 0, winW_ = 1, winH_ = 1;
  glm::vec2 cursor_{0};
  bool buttonDown_ = false;
  RendererAntiAliasing rendererAa_ = RendererAntiAliasing::None;
  std::vector<WindowEvent> events_;
  std::string glVersion_;
};
