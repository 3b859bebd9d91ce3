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
  // waits for the browser.
  const pid_t child = fork();
  if (child < 0) {
    engine::Log::Error(std::string("open link: cannot start xdg-open: ") + std::strerror(errno));
    return false;
  }
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
    }
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    execvp("xdg-open", argv);
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    engine::Log::Error("open link: cannot start xdg-open");
    return false;
  }
  engine::Log::Info("open link: " + url);
  return true;
}
