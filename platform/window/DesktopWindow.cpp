#include "platform/window/DesktopWindow.h"

#include <cstdlib>
#include <string>

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace {

std::string& LastGlfwError() {
  static std::string e;
  return e;
}

void OnGlfwError(int code, const char* description) {
  LastGlfwError() = std::string(description ? description : "unknown error") + " (GLFW " + std::to_string(code) + ")";
}

const char* kBrowserHint = "Play in a browser instead: see README, 'Web build'.";

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

DesktopWindow::~DesktopWindow() {
  if (window_) glfwDestroyWindow(window_);
  if (glfwReady_) glfwTerminate();
}

bool DesktopWindow::MakeWindow(int width, int height, const char* title, int api, int samples) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_SAMPLES, samples);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once it is the one we keep
  window_ = glfwCreateWindow(width, height, title, nullptr, nullptr);
  if (!window_) return false;
  glfwMakeContextCurrent(window_);
  return true;
}

bool DesktopWindow::IsSoftwareRenderer() {
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = r ? r : "";
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

void DesktopWindow::SetClipboard(const std::string& text) {
  if (window_) glfwSetClipboardString(window_, text.c_str());
}

DesktopWindow* DesktopWindow::From(GLFWwindow* w) { return static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w)); }

bool DesktopWindow::Open(int width, int height, const char* title, std::string* error) {
  glfwSetErrorCallback(OnGlfwError);
  if (Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty()) {
    *error = std::string("Lifter needs a display (no X11/Wayland display found: DISPLAY is not set). ") + kBrowserHint;
    return false;
  }
  if (!glfwInit()) {
    *error = "Lifter needs a display (cannot open the display '" + Env("DISPLAY") + "': " + LastGlfwError() + "). " +
             kBrowserHint;
    return false;
  }
  glfwReady_ = true;

  // EGL first (as on every Mesa and GLES driver); the native context API only as a fallback.
  // The plain window comes first: whether a GPU draws decides how to anti-alias. A GPU's window
  // is remade with samples. A software rasteriser's window would report samples and still draw
  // single-sampled (Mesa's llvmpipe through EGL on X11), so there the renderer multisamples a
  // framebuffer of its own, or smooths the edges after drawing, only when asked: either about
  // doubles its frame time.
  // LIFTER_MSAA: "0" no anti-aliasing, "1" multisampling, "smooth" edge smoothing (software GL).
  const std::string msaa = Env("LIFTER_MSAA");
  if (!MakeWindow(width, height, title, GLFW_EGL_CONTEXT_API, 0)) {
    const std::string eglError = LastGlfwError();
    if (!MakeWindow(width, height, title, GLFW_NATIVE_CONTEXT_API, 0)) {
      *error = "Lifter needs OpenGL ES 3.0, which this display cannot give (" + eglError + "). " + kBrowserHint;
      return false;
    }
  } else if ((msaa.empty() || msaa == "1") && !IsSoftwareRenderer()) {
    GLFWwindow* plain = window_;
    if (MakeWindow(width, height, title, GLFW_EGL_CONTEXT_API, 4)) {
      glfwDestroyWindow(plain);
    } else {
      window_ = plain;
      glfwMakeContextCurrent(window_);
    }
  } else if (msaa == "1" || msaa == "smooth") {
    rendererAa_ = msaa == "1" ? RendererAntiAliasing::Multisample : RendererAntiAliasing::EdgeSmoothing;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  glVersion_ = version ? version : "";
  if (glVersion_.rfind("OpenGL ES 3", 0) != 0) {
    *error = "Lifter needs OpenGL ES 3.0, but the driver offers '" + glVersion_ + "'. " + kBrowserHint;
    return false;
  }
  glfwShowWindow(window_);
  glfwSwapInterval(1);
  glfwSetWindowSizeLimits(window_, 180, 320, GLFW_DONT_CARE, GLFW_DONT_CARE);
  glfwSetWindowUserPointer(window_, this);
  UpdateSize();

  glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
    DesktopWindow* self = From(w);
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    const bool down = action == GLFW_PRESS;
    if (down == self->buttonDown_) return;
    self->buttonDown_ = down;
    self->events_.push_back({down ? WindowEvent::Kind::PointerDown : WindowEvent::Kind::PointerUp,
                             self->ToFramebuffer(x, y), {}, false});
  });
  glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
    DesktopWindow* self = From(w);
    self->events_.push_back({WindowEvent::Kind::PointerMove, self->ToFramebuffer(x, y), {}, false});
  });
  glfwSetScrollCallback(window_, [](GLFWwindow* w, double, double yoffset) {
    DesktopWindow* self = From(w);
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    // GLFW's positive offset turns the wheel away from the player: up the page.
    self->events_.push_back({WindowEvent::Kind::Wheel, self->ToFramebuffer(x, y), {}, false, float(-yoffset)});
  });
  glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned int cp) {
    From(w)->events_.push_back({WindowEvent::Kind::Text, {}, engine::EncodeUtf8(char32_t(cp)), false});
  });
  glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int mods) {
    DesktopWindow* self = From(w);
    if (action == GLFW_RELEASE) return;
    if ((key == GLFW_KEY_V && (mods & GLFW_MOD_CONTROL)) || (key == GLFW_KEY_INSERT && (mods & GLFW_MOD_SHIFT))) {
      // A paste: the clipboard's text as typed, one line (a wrapped code keeps its characters).
      const char* clip = glfwGetClipboardString(w);
      std::string text;
      for (const char* c = clip; c && *c && text.size() < kMaxPaste; ++c)
        if (*c != '\n' && *c != '\r' && *c != '\t') text += *c;
      if (!text.empty()) self->events_.push_back({WindowEvent::Kind::Text, {}, text, false});
      return;
    }
    if (key == GLFW_KEY_BACKSPACE) self->events_.push_back({WindowEvent::Kind::Backspace, {}, {}, false});
    if (action != GLFW_PRESS) return;  // held keys repeat only for deleting
    if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) self->events_.push_back({WindowEvent::Kind::Enter, {}, {}, false});
    if (key == GLFW_KEY_SPACE) self->events_.push_back({WindowEvent::Kind::Space, {}, {}, false});
    if (key == GLFW_KEY_ESCAPE) self->events_.push_back({WindowEvent::Kind::Back, {}, {}, false});
  });
  glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
    DesktopWindow* self = From(w);
    self->events_.push_back({WindowEvent::Kind::Focus, {}, {}, focused == GLFW_TRUE});
    // A release outside the window never arrives: let go of the pointer on focus loss.
    if (!focused && self->buttonDown_) {
      self->buttonDown_ = false;
      self->events_.push_back({WindowEvent::Kind::PointerUp, self->cursor_, {}, false});
    }
  });
  glfwSetWindowIconifyCallback(window_, [](GLFWwindow* w, int iconified) {
    From(w)->events_.push_back({WindowEvent::Kind::Iconify, {}, {}, iconified == GLFW_TRUE});
  });
  return true;
}

void DesktopWindow::UpdateSize() {
  glfwGetFramebufferSize(window_, &fbW_, &fbH_);
  glfwGetWindowSize(window_, &winW_, &winH_);
  if (winW_ <= 0) winW_ = 1;
  if (winH_ <= 0) winH_ = 1;
}

float DesktopWindow::pixelRatio() const { return fbW_ > 0 ? float(fbW_) / float(winW_) : 1.0f; }

glm::vec2 DesktopWindow::ToFramebuffer(double x, double y) const {
  // Window coordinates run down from the top; the game's screen runs up from the bottom.
  const float sx = float(fbW_) / float(winW_), sy = float(fbH_) / float(winH_);
  return {float(x) * sx, float(winH_ - y) * sy};
}

std::vector<WindowEvent> DesktopWindow::Poll() {
  glfwPollEvents();
  UpdateSize();
  for (auto& e : events_)
    if (e.kind == WindowEvent::Kind::PointerMove || e.kind == WindowEvent::Kind::PointerDown) cursor_ = e.pos;
  std::vector<WindowEvent> out;
  out.swap(events_);
  return out;
}

bool DesktopWindow::closeRequested() const { return window_ && glfwWindowShouldClose(window_); }

void DesktopWindow::Swap() { glfwSwapBuffers(window_); }

void DesktopWindow::ReleaseContext() { glfwMakeContextCurrent(nullptr); }

void DesktopWindow::MakeContextCurrent() { glfwMakeContextCurrent(window_); }
