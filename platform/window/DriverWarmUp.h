#pragma once
// Loads the GL driver and readies its shader compiler on a thread of its own while the window
// opens. Opening the window loads the driver (for Mesa's llvmpipe: the driver and LLVM, some
// 25 ms) and the first shader compile readies the compiler (some 5 ms more); both are the
// process's once. A context of its own, without a window (EGL's surfaceless platform, where
// the driver has it), pays them beside the window's own start; the window's context then finds
// them done. Where the driver has no such platform nothing is done.
#include <condition_variable>
#include <mutex>
#include <thread>

class DriverWarmUp {
 public:
  DriverWarmUp() = default;
  ~DriverWarmUp();
  DriverWarmUp(const DriverWarmUp&) = delete;
  DriverWarmUp& operator=(const DriverWarmUp&) = delete;

  void Start();
  // The window's context has compiled its own programs: the warm-up's context goes (on its
  // thread; the driver stays loaded for the window's).
  void Release();

 private:
  void Run();
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};
