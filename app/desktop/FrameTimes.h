#pragma once
// Per-frame work times for the benchmarks: with LIFTER_FRAMETIMES=FILE the window records how
// long each frame's input, update and drawing took (GPU included) and writes one figure per line
// (milliseconds) to FILE at exit. LIFTER_FIRST_FRAME=FILE receives the wall-clock time (Unix
// milliseconds) at which the first frame was presented.
#include <string>
#include <vector>

class FrameTimes {
 public:
  FrameTimes();
  bool enabled() const { return !file_.empty(); }
  void Add(double milliseconds);
  void FirstFramePresented();
  void Write() const;

 private:
  std::string file_, firstFrameFile_;
  std::vector<double> ms_;
  bool firstDone_ = false;
};
