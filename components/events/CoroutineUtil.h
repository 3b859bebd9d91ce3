#pragma once
// Timed routines run on the shared runner's object, for code whose own object may be inactive
// or about to go (panels showing and hiding themselves).
#include "engine/Routine.h"

class CoroutineUtil {
 public:
  // Starts the routine on the runner (its first step runs at once). An empty handle when there
  // is no scene to run in.
  static engine::RoutineHandle StartCoroutine(engine::Routine pCoroutine);
  // Stops a routine started above; an empty or finished handle does nothing.
  static void StopCoroutine(const engine::RoutineHandle& pHandle);
  // Waits until real time since start-up has advanced by `time` seconds from the moment the
  // routine starts, whatever the game's time scale:
  //   co_await CoroutineUtil::WaitForRealSeconds(1);
  static engine::Routine WaitForRealSeconds(float time);
};
