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
  };

  // The most frames one `frames N` or `run SECONDS` may take (about 46 h of play at 1/60 s).
  static constexpr long long kMaxFrames = 10'000'000;

  CommandInterpreter(GameApp& app, Hooks hooks);

  // Run one line; returns the answer (empty for commands without one). A bad command answers
  // "error: <why>" and sets *failed. *answered (when given) says whether the command has an
  // answer to print, an empty one included: every query and every error does, so a reader
  // counting lines stays in step.
  std::string Execute(const std::string& line, bool* failed, bool* answered = nullptr);
  bool quitRequested() const { return quit_; }
  // Fixed frame step of the headless driver (seconds).
  void SetStep(float dt) { step_ = dt; }

 private:
  // The one launch of `start` and `restart`: builds the scene and lets its first frame run
  // (here, or in the front-end that runs the frames) before the next command, so every object
  // has started when it is read.
  bool LaunchGame(std::string* why);

  GameApp& app_;
  Hooks hooks_;
  float step_ = 1.0f / 60.0f;
  bool quit_ = false;
};
