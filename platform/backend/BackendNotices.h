#pragma once
// Log lines of the backend's threads. The engine log belongs to the main thread, so a worker
// posts its line here; the line is written on the main thread by the next frame's dispatcher
// pass (when the game scene has one) or by the backend's next call, whichever comes first.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

class BackendNotices : public std::enable_shared_from_this<BackendNotices> {
 public:
  // Any thread.
  void Post(engine::LogLevel level, std::string text);
  // Main thread: writes what was posted.
  void Drain();

 private:
  std::mutex mutex_;
  std::vector<engine::LogLine> lines_;
};
