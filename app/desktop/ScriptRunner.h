#pragma once
// Runs a driver script (--script FILE) in the window: its commands go through the automation
// driver's interpreter between frames, in order; `frames N` lets N real frames pass before the
// next line. Answers are printed on standard output. FILE may be "-" (standard input) or a pipe:
// lines are then taken as they arrive, without holding up the frames, so a test can drive the
// window step by step.
#include <iosfwd>
#include <string>

#include "app/driver/CommandInterpreter.h"

class ScriptRunner {
 public:
  ScriptRunner(GameApp& app, CommandInterpreter::Hooks hooks, std::ostream& out);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  bool Open(const std::string& file, std::string* error);
  // Called once between frames: runs the lines that are there until one asks for frames to pass.
  void Step();
  bool quitRequested() const { return interpreter_.quitRequested(); }
  bool anyFailed() const { return anyFailed_; }

 private:
  bool NextLine(std::string* line);
  void ReadAvailable();

  CommandInterpreter interpreter_;
  std::ostream& out_;
  int fd_ = -1;
  bool ownsFd_ = false;
  bool stream_ = false;  // a pipe or standard input: the end comes when the writer closes
  bool ended_ = false;
  std::string pending_;
  int waitFrames_ = 0;
  bool anyFailed_ = false;
};
