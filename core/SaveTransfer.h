#pragma once
// Moving a save to another device or back in time as one text the player copies: the save code
// (engine/SaveCode.h) of everything stored, except what belongs to this device only (the
// analytics buffer of events it failed to send). Importing checks the code whole before it
// touches anything, and then replaces the save in one durable step.
#include <map>
#include <string>

#include "engine/Prefs.h"

struct SaveTransfer {
  SaveTransfer() = delete;

  // The code of the save as it is now.
  static std::string Export();

  // A code read and checked, nothing changed yet.
  struct Checked {
    bool ok = false;
    std::string why;  // for the player, when not ok
    std::map<std::string, engine::PrefValue> values;
    std::string summary;  // what it holds, for the question before replacing: "Ann, dumbbell 5, ..."
  };
  // Refuses, in words for the player, a code that is not whole (cut short, changed, not ours,
  // of a newer format, far too long: SaveCode::Decode), and one whose contents are not a
  // started game of this game (a stored value of the wrong kind or form).
  static Checked Check(const std::string& code);

  // Replaces the save with a checked code's values, this device's own keys kept, in one step
  // (engine::Prefs::ReplaceAll), then asks for the game to start again on it
  // (TakeRestartRequest). False, with *why and the save as it was, when the store refused.
  static bool Import(const Checked& checked, std::string* why);
  // True once after an import: the front-end quits the scene and launches it again.
  static bool TakeRestartRequest();
};
