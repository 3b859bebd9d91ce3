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
#include <cstdint>
#include <memory>
#include <string>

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
  static std::unique_ptr<SqlitePrefsBackend> Open(const std::string& path, std::string* why);
  ~SqlitePrefsBackend() override;

  std::map<std::string, PrefValue> LoadAll() override;
  bool Write(const std::vector<std::pair<std::string, PrefValue>>& changes) override;
  void Nudge() override;
  bool Flush() override;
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

 private:
  enum class Outcome { Ok, Damaged, Failed };
  explicit SqlitePrefsBackend(std::string path);
  Outcome Connect(std::string* why);
  void Disconnect();
  bool Exec(sqlite3_stmt* stmt);
  // One transaction, on the writer thread.
  bool Commit(const WriterThread::Batch& batch, std::string* why);

  std::string path_;
  std::string name_;
  std::string movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  // Started by the first Write; the connection is the writer's from then on, except while it
  // waits idle (LoadAll flushes first).
  std::unique_ptr<WriterThread> writer_;
};

}  // namespace engine
