/*
 * Collects per-frame work times in memory and writes them out at the end, so that file output
 * doesn't disturb the frames being measured; the environment is read once, in the constructor.
 */
#include "app/desktop/FrameTimes.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "engine/Log.h"

FrameTimes::FrameTimes() {
  if (const char* f = std::getenv("LIFTER_FRAMETIMES")) file_ = f;
  if (const char* f = std::getenv("LIFTER_FIRST_FRAME")) firstFrameFile_ = f;
}

void FrameTimes::Add(double milliseconds) {
  if (enabled() && ms_.size() < 1000000) ms_.push_back(milliseconds);
}

void FrameTimes::FirstFramePresented() {
  if (firstDone_ || firstFrameFile_.empty()) return;
  firstDone_ = true;
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  std::ofstream out(firstFrameFile_);
  // Whole milliseconds plus one truncated decimal: 1234567 microseconds print as 1234.5.
  out << now.count() / 1000 << "." << (now.count() % 1000) / 100 << "\n";  // Unix milliseconds
  if (!out) engine::Log::Warning("cannot write " + firstFrameFile_);
}

void FrameTimes::Write() const {
  if (!enabled()) return;
  std::ofstream out(file_);
  for (double v : ms_) out << v << "\n";
  if (!out) engine::Log::Warning("cannot write " + file_);
}
