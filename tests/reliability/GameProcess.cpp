/*
 * Runs a program as a child process joined to the caller by two pipes. The constructor forks and
 * executes it; Send feeds its input, while ReadLine gathers output in a buffer and hands it out
 * line by line. Kill and the destructor both end in Wait, which reaps the child once and remembers
 * its status.
 */
#include "reliability/GameProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

std::string GameProcess::Binary() {
  if (const char* env = std::getenv("LIFTER_GAME_BINARY")) return env;
  return LIFTER_GAME_BINARY;
}

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& stderrFile, int asUser) {
  int in[2], out[2];
  // Close-on-exec keeps the spare pipe ends out of the game: holding the write end of its own
  // input, it would never see that input end. The dup2 copies below don't inherit the flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
  std::vector<std::string> argv = {Binary(), "--headless"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (err >= 0) dup2(err, 2);
    // An ignored signal stays ignored across exec, and this process ignores SIGPIPE once it has
    // started a game.
    signal(SIGPIPE, SIG_DFL);
    // The user goes last: after setuid the process may no longer change its groups.
    if (asUser >= 0 && (setgroups(0, nullptr) != 0 || setgid(gid_t(asUser)) != 0 || setuid(uid_t(asUser)) != 0)) _exit(126);
    execv(cargs[0], cargs.data());
    _exit(127);
  }
  // With out[1] still open here, reads would never reach end of output after the game exits.
  close(in[0]);
  close(out[1]);
  in_ = in[1];
  out_ = out[0];
  // A game that died must not take the test with it through SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess() {
  if (pid_ > 0 && !ended_) Kill();
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
}

bool GameProcess::Send(const std::string& text) {
  std::size_t done = 0;
  while (in_ >= 0 && done < text.size()) {
    const ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return in_ >= 0;
}

void GameProcess::CloseInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

bool GameProcess::ReadLine(std::string* line, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Buffered lines go first, even after the pipe has closed: from "ab\ncd" this returns "ab" and
    // keeps "cd".
    const std::size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      *line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return true;
    }
    if (out_ < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    const int r = poll(&p, 1, int(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // end of output; a line cut off by a kill is not a line
      close(out_);
      out_ = -1;
      return false;
    }
    buffer_.append(chunk, std::size_t(n));
  }
}

// The timeout applies to each line afresh, not to the whole read.
std::vector<std::string> GameProcess::ReadRest(int timeoutMs) {
  std::vector<std::string> lines;
  std::string line;
  while (ReadLine(&line, timeoutMs)) lines.push_back(line);
  return lines;
}

void GameProcess::Kill() {
  if (pid_ > 0 && !ended_) kill(pid_, SIGKILL);
  Wait();
}

int GameProcess::Wait() {
  if (pid_ <= 0) return 127;
  if (!ended_) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
    // Exit code 3 gives 3; death by SIGKILL gives -9.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : 126;
  }
  return status_;
}
