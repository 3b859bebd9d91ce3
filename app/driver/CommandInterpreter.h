#pragma once
// The automation driver's command language, one command per line (see README). The same
// interpreter runs headless (stdin), in the desktop window (--script) and in the web page
// (Module.lifterCommand).
#include <functional>
#include <string>

class GameApp;

class CommandInterpreter {
 public:
  struct Hooks {
    // Window and web only: write the current frame as a PNG; returns "" or an error text.
    std::function<std::string(const std::string& file)> screenshot;
    // When set, `frames N` / `run S` ask the front-end to let real frames pass instead of
    // stepping the game here.
    std::function<void(int frames)> waitFrames;
    // Screen pixels per reported unit for `rect` (1 = framebuffer pixels; web: devicePixelRatio).
    float rectUnitsPerPixel = 1.0f;
    // Called for `start` before the scene is built (headless) — front-ends that launched
    // already leave it empty and `start` does nothing.
    std::function<void()> launch;
    std::function<void()> restart;
  };

  CommandInterpreter(GameApp& app, Hooks hooks);

  // Run one line; returns the answer (empty for commands without one). A bad command answers
  // "error: <why>" and sets *failed.
  std::string Execute(const std::string& line, bool* failed);
  bool quitRequested() const { return quit_; }
  // Fixed frame step of the headless driver (seconds).
  void SetStep(float dt) { step_ = dt; }

 private:
  GameApp& app_;
  Hooks hooks_;
  float step_ = 1.0f / 60.0f;
  bool quit_ = false;
};
