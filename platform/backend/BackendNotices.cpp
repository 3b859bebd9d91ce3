/*
 * Collects log lines from different threads under mutex_ and writes them out in Drain, which Post
 * requests on the main thread through a weak pointer.
 */
#include "platform/backend/BackendNotices.h"

#include <utility>

#include "services/ads/RuntimeHelper.h"

void BackendNotices::Post(engine::LogLevel level, std::string text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back({level, std::move(text)});
  }
  if (!RuntimeHelper::Exists()) return;
  std::weak_ptr<BackendNotices> weak = weak_from_this();
  RuntimeHelper::RunOnMainThread([weak] {
    if (auto self = weak.lock()) self->Drain();
  });
}

void BackendNotices::Drain() {
  std::vector<engine::LogLine> lines;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so that the log is written without the lock.
    lines.swap(lines_);
  }
  for (const engine::LogLine& l : lines) engine::Log::Write(l.level, l.text);
}
