#pragma once
// The automation driver's command language, one command per line (see README). The same
// interpreter runs headless (stdin), in the desktop window (--script) and in the web page
// (Module.lifterCommand).
#include <functional>
#include <string>
#include <vector>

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

  // The command table: what `help` prints and the README's driver table lists.
  struct Reply {
    std::string text;
    bool failed = false;
  };
  struct Command {
    const char* name;
    const char* args;  // shown after the name in `help`; "" for none
    const char* help;
    bool query;        // prints an answer line, an empty one included
    Reply (CommandInterpreter::*run)(const std::string& rest);
  };
  static const std::vector<Command>& Commands();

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

  Reply Start(const std::string&);
  Reply Frames(const std::string& rest);
  Reply Run(const std::string& rest);
  Reply Advance(const std::string& what, double frames);
  Reply Tap(const std::string&);
  Reply Click(const std::string& rest);
  Reply Type(const std::string& rest);
  Reply Visible(const std::string& rest);
  Reply Text(const std::string& rest);
  Reply Pref(const std::string& rest);
  Reply SetPref(const std::string& rest);
  Reply State(const std::string& rest);
  Reply Clock(const std::string& rest);
  Reply Log(const std::string&);
  Reply Sounds(const std::string&);
  Reply Rect(const std::string& rest);
  Reply BagEntry(const std::string& rest);
  Reply Ad(const std::string& rest);
  Reply Ads(const std::string& rest);
  Reply Events(const std::string&);
  Reply Screenshot(const std::string& rest);
  Reply Bounds(const std::string& rest);
  Reply Pause(const std::string&);
  Reply Resume(const std::string&);
  Reply Quit(const std::string&);
  Reply Restart(const std::string&);
  Reply Gallery(const std::string&);
  Reply Notifications(const std::string&);
  Reply Links(const std::string&);
  Reply Export(const std::string&);
  Reply Import(const std::string& rest);
  Reply Help(const std::string&);

  GameApp& app_;
  Hooks hooks_;
  float step_ = 1.0f / 60.0f;
  bool quit_ = false;
};
