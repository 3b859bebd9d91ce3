/*
 * All draws come from one engine, randomly seeded on first use, so after Seed the results depend
 * on the order of calls.
 */
#include "engine/Random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 e(std::random_device{}());
  return e;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without advancing the engine.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the -1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 24 random bits over [0, 2^24] inclusive so both ends can come up.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  // A draw of 2^23 gives 0.5, and 2^24 gives exactly 1.
  const float t = float(d(Engine())) / float(1u << 24);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
