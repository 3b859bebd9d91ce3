/*
 * Reads a script's lines into memory and feeds them to the command interpreter each time Step is
 * called, until a command sets a wait through the hook, asks to quit or the lines run out.
 */
#include "platform/desktop/ScriptRunner.h"

#include <fstream>
#include <ostream>

ScriptRunner::ScriptRunner(GameApp& app, CommandInterpreter::Hooks hooks, std::ostream& out)
    : interpreter_(app,
                   [&] {
                     hooks.waitFrames = [this](int n) { waitFrames_ = n > 0 ? n : 0; };
                     return hooks;
                   }()),
      out_(out) {}

bool ScriptRunner::Load(const std::string& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *error = "cannot read the script " + file;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) lines_.push_back(line);
  return true;
}

void ScriptRunner::Step() {
  // After a wait of 2, the next two calls only count down and the third runs the next line.
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  while (next_ < lines_.size() && waitFrames_ == 0 && !interpreter_.quitRequested()) {
    bool failed = false;
    const std::string answer = interpreter_.Execute(lines_[next_++], &failed);
    anyFailed_ = anyFailed_ || failed;
    if (!answer.empty()) out_ << answer << "\n";
    out_.flush();
  }
}
