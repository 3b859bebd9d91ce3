#pragma once
// Where the player's save lives and how the store is opened at start-up.
#include <string>

namespace engine {

struct SaveStore {
  static constexpr const char* kFileName = "lifter.db";
  // Beside the save: copies taken at launch (SqlitePrefsBackend::TakeBackups), from which a
  // save found damaged is restored.
  static constexpr const char* kBackupDir = "backups";
  // Exit code of a game started on a save folder that a running game already holds.
  static constexpr int kExitAlreadyRunning = 5;

  // The save directory: `overrideDir` when not empty (--data-dir), else $XDG_DATA_HOME/lifter
  // (only if absolute, as XDG asks), else $HOME/.local/share/lifter; empty when none is known.
  static std::string DataDir(const std::string& overrideDir = "");

  // Creates the directory, takes its lock (SaveStoreLock, held until the store is opened again
  // or the process ends), opens lifter.db in it (restoring it from backups/ when it is
  // damaged), copies it into backups/ as this launch's backup, and installs it as the store of
  // Prefs. When no
  // save can be kept there, logs an error and the store runs in memory for this session.
  // Returns where the save lives, e.g. "/home/ann/.local/share/lifter/lifter.db", or
  // "memory (not saved: ...)".
  // When another game holds the folder, says so in the log and ends the process with
  // kExitAlreadyRunning before touching the save: two games on one save would each overwrite
  // the other's progress.
  static std::string Open(const std::string& overrideDir = "");
  // A store that keeps nothing beyond the process (tests, --memory); drops the folder's lock.
  static std::string OpenMemory();
};

}  // namespace engine
