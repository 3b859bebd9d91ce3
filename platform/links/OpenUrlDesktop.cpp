#include "platform/links/OpenUrl.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/Log.h"
#include "engine/WebLink.h"

bool OpenUrl(const std::string& url) {
  if (!engine::IsWebLink(url)) {
    engine::Log::Warning("open link: not an http(s) link, ignored: '" + url + "'");
    return false;
  }
  // Double fork: the opener is adopted by init, so no zombie is left behind and the game never
  // waits for the browser. A close-on-exec pipe tells whether xdg-open itself could be started:
  // it reaches end-of-file at a successful exec and carries errno when exec failed.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    engine::Log::Error(std::string("open link: cannot start xdg-open: ") + std::strerror(errno));
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    const int err = errno;
    close(report[0]);
    close(report[1]);
    engine::Log::Error(std::string("open link: cannot start xdg-open: ") + std::strerror(err));
    return false;
  }
  if (child == 0) {
    close(report[0]);
    const pid_t grandchild = fork();
    if (grandchild != 0) {
      if (grandchild < 0) {
        const int err = errno;
        (void)!write(report[1], &err, sizeof err);
      }
      _exit(grandchild < 0 ? 1 : 0);
    }
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
    }
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    execvp("xdg-open", argv);
    const int err = errno;
    (void)!write(report[1], &err, sizeof err);
    _exit(127);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  while ((got = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got > 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    engine::Log::Error(std::string("open link: cannot start xdg-open") +
                       (got > 0 ? std::string(": ") + std::strerror(execError) : std::string()));
    return false;
  }
  engine::Log::Info("open link: " + url);
  return true;
}
