#include "platform/store/SaveStoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

// The holder writes its pid into the file; a second game reads it to say who holds the save.
std::string HolderOf(int fd) {
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  std::string text = n > 0 ? std::string(buf, std::size_t(n)) : std::string();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}

}  // namespace

SaveStoreLock::Result SaveStoreLock::Acquire(const std::string& dir, std::string* why) {
  Release();
  const std::string path = (std::filesystem::path(dir) / kFileName).string();
  // Close-on-exec: a program the game starts (the browser for a link) must not keep the lock.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    if (why) *why = "cannot open " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    Result result = Result::Failed;
    std::string text;
    if (err == EWOULDBLOCK) {
      const std::string pid = HolderOf(fd);
      text = path + " is held" + (pid.empty() ? std::string() : " by process " + pid);
      result = Result::Busy;
    } else if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL) {
      text = "the file system of " + path + " keeps no locks: " + std::strerror(err);
      result = Result::Unsupported;
    } else {
      text = "cannot lock " + path + ": " + std::strerror(err);
    }
    ::close(fd);
    if (why) *why = text;
    return result;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    // Only a hint for the message above; the lock itself is what counts.
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  fd_ = fd;
  return Result::Acquired;
}

void SaveStoreLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
