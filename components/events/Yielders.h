#pragma once
// Shared wait instructions, so routines that wait in a loop do not make a new one each time.
// Main thread only.
#include "components/events/YieldInstructions.h"

class Yielders {
 public:
  // The wait of `seconds` of game time; the same object for the same duration, made on first
  // request and kept for the run.
  static const WaitForSeconds& Get(float seconds);
  static const WaitForEndOfFrame& EndOfFrame();
  static const WaitForFixedUpdate& FixedUpdate();
};
