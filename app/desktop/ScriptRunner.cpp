/*
 * Feeds script lines to a CommandInterpreter from the window's frame loop without blocking it.
 * Step asks NextLine for lines, NextLine cuts them from pending_, and ReadAvailable refills that
 * buffer from a non-blocking descriptor. The interpreter reports back through the waitFrames hook,
 * which sets the counter that makes Step pause. Open must succeed before Step has anything to run.
 */
#include "app/desktop/ScriptRunner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

ScriptRunner::ScriptRunner(GameApp& app, CommandInterpreter::Hooks hooks, std::ostream& out)
    : interpreter_(app,
                   [&] {
                     // The hook stores into a member that is initialized after interpreter_, so it
                     // must not be called while the interpreter is being constructed: the value
                     // would be overwritten with 0.
                     hooks.waitFrames = [this](int n) { waitFrames_ = n > 0 ? n : 0; };
                     return hooks;
                   }()),
      out_(out) {}

ScriptRunner::~ScriptRunner() {
  if (ownsFd_ && fd_ >= 0) close(fd_);
}

bool ScriptRunner::Open(const std::string& file, std::string* error) {
  if (file == "-") {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ownsFd_ = true;
  }
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) {
    *error = "cannot read the script " + file + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = "the script " + file + " is a directory";
    return false;
  }
  stream_ = !S_ISREG(st.st_mode);
  if (stream_) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  return true;
}

void ScriptRunner::ReadAvailable() {
  if (ended_ || fd_ < 0) return;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n > 0) {
      pending_.append(buf, std::size_t(n));
      if (!stream_) continue;  // a plain file is read to its end at once
      // One complete line is enough to go on with; the rest stays in the pipe for a later call.
      if (pending_.find('\n') != std::string::npos) return;
      continue;
    }
    if (n == 0) {
      ended_ = true;  // the end of the file, or the writer closed the pipe
      return;
    }
    if (errno == EINTR) continue;
    // Nothing to read just now leaves ended_ false, so the next call tries again; other errors
    // count as the end.
    if (errno != EAGAIN && errno != EWOULDBLOCK) ended_ = true;
    return;
  }
}

bool ScriptRunner::NextLine(std::string* line) {
  std::size_t nl = pending_.find('\n');
  if (nl == std::string::npos) {
    ReadAvailable();
    nl = pending_.find('\n');
  }
  if (nl != std::string::npos) {
    *line = pending_.substr(0, nl);
    pending_.erase(0, nl + 1);
    return true;
  }
  if (ended_ && !pending_.empty()) {  // a last line without a newline
    line->swap(pending_);
    pending_.clear();
    return true;
  }
  return false;
}

void ScriptRunner::Step() {
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  std::string line;
  while (waitFrames_ == 0 && !interpreter_.quitRequested() && NextLine(&line)) {
    bool failed = false, answered = false;
    const std::string answer = interpreter_.Execute(line, &failed, &answered);
    anyFailed_ = anyFailed_ || failed;
    if (answered) out_ << answer << "\n";
    out_.flush();
  }
}
