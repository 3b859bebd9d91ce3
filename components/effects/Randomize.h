#pragma once
// Weighted random choice. GetRandomIndexOfChances draws r from [0, total] for float weights
// (both ends included) or from [0, total) for integer weights, total being the sum of the
// positive weights, walks the weights in order skipping those <= 0, and returns the first index
// whose running sum exceeds r. When none does (r equal to a float total, or no positive weight)
// it returns 0. Weights that are not positive (or not finite) never win; a list with such
// weights, or with none positive, is reported as a warning.
#include <span>
#include <vector>

class Randomize {
 public:
  static int GetRandomIndexOfChances(std::span<const float> chances);
  static int GetRandomIndexOfChances(std::span<const int> chances);
  static int GetRandomIndexOfChances(const std::vector<float>& chances) {
    return GetRandomIndexOfChances(std::span<const float>(chances));
  }
  static int GetRandomIndexOfChances(const std::vector<int>& chances) {
    return GetRandomIndexOfChances(std::span<const int>(chances));
  }
};
