/*
 * Keeps a single clock record that the getters read and BeginFrame advances, so a new time scale
 * shows in deltaTime only from the next BeginFrame.
 */
#include "engine/Time.h"

namespace engine {
namespace {
struct TimeState {
  float delta = 0, unscaledDelta = 0, scale = 1;
  double time = 0, unscaledTime = 0;
  int64_t frame = 0;
  int targetFps = -1;
};
TimeState& S() {
  static TimeState s;
  return s;
}
}  // namespace

float Time::deltaTime() { return S().delta; }
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
double Time::time() { return S().time; }
double Time::unscaledTime() { return S().unscaledTime; }
double Time::realtimeSinceStartup() { return S().unscaledTime; }
int64_t Time::frameCount() { return S().frame; }
float Time::timeScale() { return S().scale; }
void Time::SetTimeScale(float scale) { S().scale = scale < 0 ? 0 : scale; }
int Time::targetFrameRate() { return S().targetFps; }
void Time::SetTargetFrameRate(int fps) { S().targetFps = fps; }

void Time::BeginFrame(float unscaledDelta, float maxScaledDelta) {
  TimeState& s = S();
  // The negated test also turns NaN into 0, which `unscaledDelta <= 0` would let through.
  if (!(unscaledDelta > 0)) unscaledDelta = 0;
  s.unscaledDelta = unscaledDelta;
  // The cap comes before the scale: a 2 s stall with a cap of 0.1 and a scale of 0.5 gives 0.05,
  // while unscaled time still gains 2.
  s.delta = (unscaledDelta < maxScaledDelta ? unscaledDelta : maxScaledDelta) * s.scale;
  s.time += s.delta;
  s.unscaledTime += unscaledDelta;
  ++s.frame;
}

void Time::Reset() { S() = TimeState{}; }

}  // namespace engine
