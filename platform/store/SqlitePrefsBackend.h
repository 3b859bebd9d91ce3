#pragma once
// The desktop save store: one SQLite file with one table
//   prefs(key TEXT PRIMARY KEY, kind INTEGER, value)
// kind 0 = int (INTEGER), 1 = float (INTEGER holding the float's 32 bits, so every float comes
// back bit for bit, NaN and -0 included; SQLite would turn a NaN REAL into NULL), 2 = string
// (TEXT). WAL journal with synchronous=FULL.
//
// Write only queues its batch, and Nudge hands the queue to a writer thread of the store's own,
// which commits it as one transaction; the caller never waits for the disk and each batch lands
// whole. A batch is durable (it survives a killed process and a power cut) once Flush has
// returned, and otherwise about one commit after the Nudge that follows its Write; closing the
// store commits everything queued.
//
// Backups: TakeBackups copies the save (the SQLite backup API, a consistent snapshot) into a
// folder as lifter-<UTC stamp>.db, and as lifter-day-<stamp>.db for the first of each UTC day,
// keeping the newest kKeepLaunches and kKeepDays of each. A save found damaged at open is
// restored from the newest backup that passes an integrity check, when a backup folder is given.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Prefs.h"
#include "platform/store/WriterThread.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsBackend final : public PrefsBackend {
 public:
  // Opens the store at `path`, creating the file. An empty file or an SQLite database with no
  // tables is a new store. A file that is not a usable store (not SQLite, damaged, or another
  // program's database: anything in it besides our table, or a "prefs" that is not our table)
  // is moved aside next to itself as "<path>.corrupt-<UTC time>" (with its -wal and -shm) and a
  // fresh store is started; that writes one error line to the log.
  // Returns null and sets *why when no store can be kept at `path` at all (directory missing or
  // not writable, file locked); nothing is logged then, the caller decides what to say.
  // With `backupDir`, a damaged save moved aside is replaced by the newest backup there that
  // passes an integrity check and opens as a save (older ones are tried in turn, each one
  // skipped with a warning); the log's error line names the backup. A fresh store is started
  // only when none does.
  static std::unique_ptr<SqlitePrefsBackend> Open(const std::string& path, std::string* why,
                                                  const std::string& backupDir = "");
  ~SqlitePrefsBackend() override;

  std::map<std::string, PrefValue> LoadAll() override;
  bool Write(const std::vector<std::pair<std::string, PrefValue>>& changes) override;
  void Nudge() override;
  bool Flush() override;
  // One transaction: every row deleted and `values` written, on this thread once the writer is
  // idle (a rare, player-confirmed step, so it may wait for the disk).
  bool ReplaceAll(const std::map<std::string, PrefValue>& values, std::string* why) override;
  const char* Name() const override { return name_.c_str(); }
  // Transactions committed so far (one holds every batch that was queued at its start).
  uint64_t Commits() const { return writer_ ? writer_->commits() : 0; }
  // Waits, without hurrying the writer, until everything nudged so far is committed
  // (benchmarks: how long a save takes to reach the disk).
  void AwaitNudged() {
    if (writer_) writer_->AwaitWoken();
  }

  const std::string& Path() const { return path_; }
  // Where a damaged file found at open was moved; empty when none was.
  const std::string& MovedAsidePath() const { return movedAside_; }
  // The backup the save was restored from at open; empty when none was.
  const std::string& RestoredFrom() const { return restoredFrom_; }

  static constexpr int kKeepLaunches = 3;
  static constexpr int kKeepDays = 3;
  // Copies the save as it is now into `backupDir` (created when missing), then deletes the
  // backups beyond the newest kKeepLaunches launch copies and kKeepDays day copies. A save with
  // nothing in it is not copied. Each copy is written under a temporary name and renamed once
  // it is whole and synced, so a kill never leaves half a backup. False, with *why, when a copy
  // could not be made (the save itself is untouched).
  bool TakeBackups(const std::string& backupDir, std::string* why);
  // The same copy made on a thread of its own, from the save as it is at this call (the game
  // may play meanwhile); Flush and closing wait for it, and a copy that failed is logged then
  // as a warning. False, with *why, when the save cannot be read for it.
  bool StartBackups(const std::string& backupDir, std::string* why);
  // The entries of the save at `path`, read without writing anything (for a save that cannot be
  // kept: a read-only file or folder). False, with *why, when it does not open, fails its
  // integrity check or holds no store.
  static bool ReadOnlyCopy(const std::string& path, std::map<std::string, PrefValue>* out, std::string* why);
  // The backups in `backupDir`, newest first (a launch copy before the day copy of the same
  // moment).
  static std::vector<std::string> Backups(const std::string& backupDir);

 private:
  enum class Outcome { Ok, Damaged, Failed };
  explicit SqlitePrefsBackend(std::string path);
  Outcome Connect(std::string* why);
  void Disconnect();
  bool Exec(sqlite3_stmt* stmt);
  void Bind(const std::string& key, const PrefValue& value);
  bool RestoreFrom(const std::string& backupDir);
  void FinishBackups();
  // One transaction, on the writer thread.
  bool Commit(const WriterThread::Batch& batch, std::string* why);

  std::string path_;
  std::string name_;
  std::string movedAside_;
  std::string restoredFrom_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  // Started by the first Write; the connection is the writer's from then on, except while it
  // waits idle (LoadAll flushes first).
  std::unique_ptr<WriterThread> writer_;
  std::thread backup_;          // the launch's copy being made (StartBackups)
  std::string backupFailure_;   // its failure, read once it has been joined
};

}  // namespace engine
