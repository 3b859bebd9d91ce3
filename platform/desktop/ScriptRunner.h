#pragma once
// Runs a driver script (--script FILE) in the window: its commands go through the automation
// driver's interpreter between frames, in order; `frames N` lets N real frames pass before the
// next line. Answers are printed on standard output.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/driver/CommandInterpreter.h"

class ScriptRunner {
 public:
  ScriptRunner(GameApp& app, CommandInterpreter::Hooks hooks, std::ostream& out);

  bool Load(const std::string& file, std::string* error);
  // Called once between frames: runs lines until one asks for frames to pass or the script ends.
  void Step();
  bool quitRequested() const { return interpreter_.quitRequested(); }
  bool finished() const { return next_ >= lines_.size() && waitFrames_ == 0; }
  bool anyFailed() const { return anyFailed_; }

 private:
  CommandInterpreter interpreter_;
  std::ostream& out_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  int waitFrames_ = 0;
  bool anyFailed_ = false;
};
