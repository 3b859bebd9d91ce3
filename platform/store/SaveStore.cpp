#include "platform/store/SaveStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/store/SaveStoreLock.h"
#include "platform/store/SqlitePrefsBackend.h"

namespace engine {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The lock of the folder the store is open on; lives as long as the process.
SaveStoreLock& HeldLock() {
  static SaveStoreLock* lock = new SaveStoreLock();  // never destroyed: held until the very end
  return *lock;
}

std::string FallBackToMemory(const std::string& dir, const std::string& why) {
  HeldLock().Release();
  Log::Error("save store: cannot keep the save in '" + dir + "' (" + why +
             "); progress is kept in memory only and is lost when the game closes");
  std::map<std::string, PrefValue> entries;
#ifdef LIFTER_HAS_SQLITE
  // A save that can be read but not written (a read-only file or folder) is still the player's
  // game: play on a copy of it rather than on a new game.
  const std::string path = dir.empty() ? "" : (std::filesystem::path(dir) / SaveStore::kFileName).string();
  std::error_code ec;
  std::string whyNot;
  if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
    if (SqlitePrefsBackend::ReadOnlyCopy(path, &entries, &whyNot))
      Log::Warning("save store: playing on a copy of the save in '" + path + "' (" +
                   std::to_string(entries.size()) + " entries); nothing of this session is kept");
    else
      Log::Warning("save store: the save in '" + path + "' cannot be read either (" + whyNot +
                   "); starting on an empty store");
  }
#endif
  Prefs::Use(std::make_unique<MemoryPrefsBackend>(std::move(entries)));
  return "memory (not saved: " + why + ")";
}

}  // namespace

std::string SaveStore::DataDir(const std::string& overrideDir) {
  if (!overrideDir.empty()) return overrideDir;
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg + "/lifter";
  const std::string home = Env("HOME");
  if (!home.empty()) return home + "/.local/share/lifter";
  return "";
}

std::string SaveStore::Open(const std::string& overrideDir) {
  const std::string dir = DataDir(overrideDir);
  if (dir.empty()) return FallBackToMemory(dir, "neither XDG_DATA_HOME nor HOME is set");
#ifdef LIFTER_HAS_SQLITE
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return FallBackToMemory(dir, "cannot create the directory: " + ec.message());
  std::string why;
  switch (HeldLock().Acquire(dir, &why)) {
    case SaveStoreLock::Result::Acquired: break;
    case SaveStoreLock::Result::Busy:
      Log::Error("save store: the game is already running with the save in '" + dir + "' (" + why +
                 "); close that game first, or start this one with another --data-dir");
      std::cout.flush();
      std::cerr.flush();
      std::fflush(nullptr);
      // Nothing of this process has touched the save; leave at once, running no destructors
      // that could.
      std::_Exit(kExitAlreadyRunning);
    case SaveStoreLock::Result::Unsupported:
      Log::Warning("save store: " + why + "; a second game on this save would not be stopped");
      break;
    case SaveStoreLock::Result::Failed: return FallBackToMemory(dir, why);
  }
  const std::string path = (std::filesystem::path(dir) / kFileName).string();
  const std::string backups = (std::filesystem::path(dir) / kBackupDir).string();
  std::unique_ptr<SqlitePrefsBackend> backend = SqlitePrefsBackend::Open(path, &why, backups);
  if (!backend) return FallBackToMemory(dir, why);
  // The save as this launch found it, copied while play begins: a restored save is its backup
  // already.
  if (backend->RestoredFrom().empty() && !backend->StartBackups(backups, &why))
    Log::Warning("save store: no backup taken at this launch (" + why + "); the save itself is fine");
  Prefs::Use(std::move(backend));
  Log::Info("save store: " + path);
  return path;
#else
  return FallBackToMemory(dir, "this build has no disk store");
#endif
}

std::string SaveStore::OpenMemory() {
  HeldLock().Release();
  Prefs::Use(std::make_unique<MemoryPrefsBackend>());
  return "memory";
}

}  // namespace engine
