/*
 * Finds the band a power falls in and computes the body scale from the distance into that band.
 * HolderScale turns the result into a bounded inverse.
 */
#include "core/BodyCurve.h"

#include <cmath>

namespace {

struct Band {
  uint64_t upper;  // inclusive
  uint64_t offset;
  float exponent;
  float base;
  bool stepByPower;
  float exposure;
};

// As the last band's upper limit this ends the band search for every 64-bit power.
constexpr uint64_t kMax = ~uint64_t(0);
constexpr Band kBands[] = {
    {1000ull, 0ull, 0.6666667f, 1.0f, true, 1.2f},
    {100000ull, 1000ull, 0.5f, 11.000002f, true, 1.1f},
    {10000000ull, 100000ull, 0.4f, 42.46427f, true, 1.0f},
    {1000000000ull, 10000000ull, 0.33333334f, 105.30687f, false, 0.8f},
    {100000000000ull, 1000000000ull, 0.2857143f, 204.97244f, false, 0.65f},
    {10000000000000ull, 100000000000ull, 0.25f, 343.52362f, false, 0.4f},
    {kMax, 10000000000000ull, 0.22222222f, 520.90533f, false, 0.4f},
};

}  // namespace

BodyPoint EvaluateBodyCurve(uint64_t power) {
  int i = 0;
  while (power > kBands[i].upper) ++i;
  const Band& b = kBands[i];
  // Power 1000 is still in band 0: 1000 to the 2/3 is 100, times 0.1 plus 1 gives 11, about where
  // band 1 starts.
  const float x = float(double(power - b.offset));
  // Band 1 is a square root (of the magnitude); the others a single-precision power.
  const float raised = i == 1 ? std::sqrt(std::fabs(x)) : std::pow(x, b.exponent);
  const float scaled = raised * 0.1f;
  const float scale = scaled + b.base;
  return {i, scale, b.stepByPower ? int(power / 10) : 999, b.exposure};
}

float HolderScale(float bodyScale, float bound) {
  // With a bound of 0.6, body scale 1.25 gives 0.8, while 2 gives 0.5 and is raised to 0.6.
  float h = 1.0f / bodyScale;
  if (h < bound)
    h = bound;
  else if (h > 1)
    h = 1;
  return h;
}
