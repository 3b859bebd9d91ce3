#pragma once
// Where the player's save lives and how the store is opened at start-up.
#include <string>

namespace engine {

struct SaveStore {
  static constexpr const char* kFileName = "lifter.db";

  // The save directory: `overrideDir` when not empty (--data-dir), else $XDG_DATA_HOME/lifter
  // (only if absolute, as XDG asks), else $HOME/.local/share/lifter; empty when none is known.
  static std::string DataDir(const std::string& overrideDir = "");

  // Creates the directory, opens lifter.db in it and installs it as the store of Prefs. When no
  // save can be kept there, logs an error and the store runs in memory for this session.
  // Returns where the save lives, e.g. "/home/ann/.local/share/lifter/lifter.db", or
  // "memory (not saved: ...)".
  static std::string Open(const std::string& overrideDir = "");
  // A store that keeps nothing beyond the process (tests, --memory).
  static std::string OpenMemory();
};

}  // namespace engine
