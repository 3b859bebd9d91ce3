#pragma once
// Reusable wait instructions for timed routines: `co_await instruction;` waits as the engine's
// matching wait does. They only describe the wait, so one object serves any number of routines
// (Yielders hands out shared ones).
#include "engine/Routine.h"

// Waits `seconds` of scaled game time.
class WaitForSeconds {
 public:
  explicit WaitForSeconds(float seconds) : mSeconds(seconds) {}
  float seconds() const { return mSeconds; }
  engine::WaitAwaiter operator co_await() const { return engine::WaitSeconds(mSeconds); }

 private:
  float mSeconds;
};

// Waits until this frame's late update and the shared runner are done.
class WaitForEndOfFrame {
 public:
  engine::WaitAwaiter operator co_await() const { return engine::WaitEndOfFrame(); }
};

// Waits for the next simulation step. The engine steps once per frame, so this is the next
// frame.
class WaitForFixedUpdate {
 public:
  engine::WaitAwaiter operator co_await() const { return engine::NextFrame(); }
};
