#pragma once
// The body growth curve: power -> body scale, the shape step handed to the rig and the sky
// exposure, over seven bands. Single-precision arithmetic as the game has always computed it:
// (P - offset) in u64, to double, to float, raised to the band's exponent in float, times 0.1,
// plus the band's base.
#include <cstdint>

struct BodyPoint {
  int band;
  float scale;
  int step;        // P / 10 in bands 0-2, 999 above
  float exposure;  // sky "_Exposure"
};

BodyPoint EvaluateBodyCurve(uint64_t power);

// Scale of the dumbbell holders for a body scale: 1 / scale cancels the body's growth so the
// dumbbell keeps its size, until it reaches the carried dumbbell's lower bound (then the
// dumbbell grows with the body); never above 1.
float HolderScale(float bodyScale, float bound);
