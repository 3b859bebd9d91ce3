#pragma once
// Frame time. Scaled time (deltaTime) drives the game; unscaled time is for rules that say real
// time. Only the frame function advances it.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();           // scaled seconds of this frame
  static float unscaledDeltaTime();   // real seconds of this frame
  static double time();               // scaled seconds since launch
  static double unscaledTime();       // real seconds since launch
  static double realtimeSinceStartup();
  static int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Start a new frame that lasted `unscaledDelta` real seconds. Scaled time advances by at most
  // `maxScaledDelta` (times the time scale), so a stall is not played out as one huge step;
  // real time always advances by the real elapsed time.
  static void BeginFrame(float unscaledDelta, float maxScaledDelta = 1e30f);
  static void Reset();
};

}  // namespace engine
