/*
 * Runs one child program under a single deadline for two phases: its output is read until
 * end-of-file, then its exit is awaited. Reading has to come before waiting, or a program that
 * fills the pipe would block and never exit. After a kill the child is still reaped, so no zombie
 * stays.
 */
#include "platform/notifications/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {
constexpr std::size_t kMaxOutput = 64 * 1024;
}  // namespace

std::string FindInPath(const std::string& program) {
  if (program.empty()) return "";
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    // Empty PATH entries are skipped, not taken as the current folder.
    if (!dir.empty()) {
      const std::string candidate = dir + "/" + program;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return "";
}

int RunProgram(const std::vector<std::string>& argv, double timeoutSeconds, std::string* output) {
  if (argv.empty()) return -1;
  // Everything the child needs is made before the fork: after it only exec and _exit.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  const int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);

  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (devnull >= 0) close(devnull);
    return -1;
  }
  if (child == 0) {
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    // dup2 makes copies without close-on-exec, so they survive the exec while the pipe's original
    // ends close.
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    execvp(args[0], args.data());
    _exit(127);
  }
  // With this end open in the parent, the read below would never see end-of-file.
  close(pipeFds[1]);
  if (devnull >= 0) close(devnull);

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0));
  bool timedOut = false;
  char buf[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Less than one millisecond left counts as none; a timeout of zero or below ends here at once
    // and the program is killed.
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = poll(&p, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;  // the deadline is checked at the top
    const ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the program closed its output: it is ending
    // Past the cap the output is still read but dropped, so the program does not block on a full
    // pipe.
    if (output && output->size() < kMaxOutput) output->append(buf, std::size_t(n));
  }
  close(pipeFds[0]);
  // The child is not reaped yet, so the pid still belongs to it.
  if (timedOut) kill(child, SIGKILL);

  int status = 0;
  for (;;) {
    // After a kill the wait may block; otherwise it returns 0 while the program runs, and the loop
    // asks again every 10 ms.
    const pid_t r = waitpid(child, &status, timedOut ? 0 : WNOHANG);
    if (r == child) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // Output closed but the program lingers: it gets what is left of the time.
    if (Clock::now() >= deadline) {
      kill(child, SIGKILL);
      timedOut = true;
      continue;
    }
    usleep(10000);
  }
  if (timedOut || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
