#pragma once
// The simulated players. Each plays one SimGame by taps and button presses, as a person would,
// and decides from what the screen and the save show; its own choices (tapping pace, whether it
// watches an ad) come from its seed, apart from the game's random source.
#include <cstdint>
#include <string>

class SimGame;

struct PolicyOptions {
  std::string name = "steady";  // steady | idler | mixed
  double spanSeconds = 3600;
  double tapRate = 2;           // steady: taps a second (the gauge takes one every 0.5 s at first)
  double everyHours = 8;        // idler: hours between openings; mixed: between sessions
  double sessionMinutes = 0;    // mixed: minutes of play per session (0: never closes the game)
  double adSeconds = 30;        // what one rewarded ad costs the player in time
  bool trace = false;           // stderr: what covered the play area, the first time each
};

bool IsPolicy(const std::string& name);
// Plays until the span is over. False with *error when the game could not be played.
bool RunPolicy(SimGame& game, const PolicyOptions& options, uint64_t seed, std::string* error);
