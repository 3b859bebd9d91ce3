/*
 * Both overloads make two passes: the first sums the positive weights and notes odd ones, the
 * second adds them up again until the running sum passes a random draw. The draw is made only once
 * the total is known to be usable, so a list without a positive weight uses up no random number.
 * Both passes must skip the same entries, or the running sum would no longer add up to the total.
 */
#include "components/effects/Randomize.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "engine/Random.h"

int Randomize::GetRandomIndexOfChances(std::span<const float> chances) {
  double total = 0;
  bool odd = false;
  for (float c : chances) {
    if (std::isfinite(c) && c > 0)
      total += c;
    else if (c != 0)
      odd = true;  // negative or not a number
  }
  if (odd) engine::Log::Warning("Randomize: negative or non-finite weights never win");
  if (!(total > 0) || !std::isfinite(total)) {
    engine::Log::Warning("Randomize: no positive weight; index 0 is chosen");
    return 0;
  }
  const double r = engine::Random::Range(0.0f, float(total));
  double sum = 0;
  for (std::size_t i = 0; i < chances.size(); ++i) {
    const float c = chances[i];
    if (!(std::isfinite(c) && c > 0)) continue;
    sum += c;
    if (sum > r) return int(i);
  }
  return 0;
}

int Randomize::GetRandomIndexOfChances(std::span<const int> chances) {
  int64_t total = 0;
  bool negative = false;
  for (int c : chances) {
    if (c > 0)
      total += c;
    else if (c < 0)
      negative = true;
  }
  if (negative) engine::Log::Warning("Randomize: negative weights never win");
  if (total <= 0) {
    engine::Log::Warning("Randomize: no positive weight; index 0 is chosen");
    return 0;
  }
  int64_t r;
  if (total <= std::numeric_limits<int>::max()) {
    r = engine::Random::Range(0, int(total));
  } else {
    // Past the engine's int range: a uniform fraction of the total, kept below it.
    r = int64_t(double(engine::Random::Value()) * double(total));
    // With r equal to total no running sum could exceed it, and the walk would fall through to
    // index 0.
    if (r >= total) r = total - 1;
  }
  // For weights {1, 0, 3} the total is 4: r = 0 gives index 0, and r = 1, 2 or 3 gives index 2.
  int64_t sum = 0;
  for (std::size_t i = 0; i < chances.size(); ++i) {
    if (chances[i] <= 0) continue;
    sum += chances[i];
    if (sum > r) return int(i);
  }
  return 0;
}
