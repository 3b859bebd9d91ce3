#pragma once
// One game at a time on a save folder: an advisory flock on "lifter.lock" in the folder, held
// while the game keeps its save there. The kernel drops it when the process ends, however it
// ends, so a killed game never leaves a stale lock behind. The lock is a file of its own, not the
// SQLite file: closing any descriptor of that file would drop SQLite's own POSIX locks on it.
#include <string>

namespace engine {

class SaveStoreLock {
 public:
  static constexpr const char* kFileName = "lifter.lock";

  enum class Result {
    Acquired,     // this object holds the folder
    Busy,         // another game (or another SaveStoreLock) holds it
    Unsupported,  // the file system keeps no locks (some network mounts): not held, not known
    Failed,       // the lock file cannot be made or opened (the folder is not writable)
  };

  SaveStoreLock() = default;
  ~SaveStoreLock() { Release(); }
  SaveStoreLock(const SaveStoreLock&) = delete;
  SaveStoreLock& operator=(const SaveStoreLock&) = delete;

  // Tries once, never waits; releases what this object held before. Anything but Acquired sets
  // *why (for Busy: which process holds it, when it says).
  Result Acquire(const std::string& dir, std::string* why);
  // Closes the descriptor without unlocking it explicitly: a forked child holding a copy of it
  // must not take the lock away from its parent.
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
