#pragma once
// The simulator's plot: one SVG page for a run of many seeds of one policy.
//   1. progress: gain per lift over time, both on log scales, one line a seed;
//   2. best dumbbell over time (log time), one line a seed, with the pacing aims marked;
//   3. time to each dumbbell over the seeds: the whole range, the middle half and the median.
#include <cstdint>
#include <string>
#include <vector>

struct PlotRun {
  uint64_t seed = 0;
  std::vector<double> t, gain, best;  // the timeline
  std::vector<double> reached;        // index k: seconds to dumbbell k, negative when never
};

struct PlotAim {
  int dumbbell;
  double seconds;
  std::string label;
};

std::string PlotSvg(const std::string& title, const std::vector<PlotRun>& runs, int dumbbells, double spanSeconds,
                    const std::vector<PlotAim>& aims);

// "45 s", "12.5 min", "3.2 h", "4.1 d": a duration as a designer reads it.
std::string HumanDuration(double seconds);
