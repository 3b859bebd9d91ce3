// Compiled only where SQLite exists; the web build keeps its save in localStorage instead.
#ifdef LIFTER_HAS_SQLITE

#include "platform/store/SqlitePrefsBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {
namespace {

enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Makes a rename or a newly created file in `path`'s directory survive a power cut.
void SyncDirOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const std::string dir = parent.empty() ? std::string(1, '.') : parent.string();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// "<path>.corrupt-20240310T064956Z", with "-2", "-3"... when that name is taken, so an earlier
// damaged file is never overwritten.
std::string AsideName(const std::string& path) {
  std::string stamp;
  for (char c : Clock::FormatLocal(Clock::NowUtcMicros()))
    if (c != '-' && c != ':') stamp += c;
  const std::string base = path + ".corrupt-" + stamp + "Z";
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    if (!Exists(name) && !Exists(name + "-wal") && !Exists(name + "-shm")) return name;
  }
}

// Moves the file and its WAL companions to `aside` (keeping the suffixes, so SQLite opens the
// moved copy with its WAL). A WAL left behind would be replayed into the fresh store, so failing
// to move one is a failure of the whole move.
bool MoveAside(const std::string& path, const std::string& aside, std::string* why) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string from = path + suffix;
    if (*suffix && !Exists(from)) continue;
    if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
      *why = "cannot move " + from + " aside: " + std::strerror(errno);
      return false;
    }
  }
  SyncDirOf(path);
  return true;
}

// "20240310T064956Z": UTC now, by the game's clock.
std::string UtcStamp() {
  std::string stamp;
  for (char c : Clock::FormatLocal(Clock::NowUtcMicros()))
    if (c != '-' && c != ':') stamp += c;
  return stamp + "Z";
}

void RemoveWithCompanions(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
}

// Copies the database `from` into a new file at `to` with the backup API (a consistent
// snapshot, WAL included), as a plain rollback-journal file: written under a temporary name and
// renamed once whole and synced.
bool CopyDatabase(sqlite3* from, const std::string& to, std::string* why) {
  const std::string tmp = to + ".tmp";
  RemoveWithCompanions(tmp);
  sqlite3* dst = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", from, "main");
    if (!b) {
      rc = sqlite3_errcode(dst);
    } else {
      rc = sqlite3_backup_step(b, -1);
      const int finish = sqlite3_backup_finish(b);
      rc = rc == SQLITE_DONE ? finish : rc;
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) *why = std::string("copying the save failed: ") + (dst ? sqlite3_errmsg(dst) : sqlite3_errstr(rc));
  sqlite3_close(dst);
  if (rc != SQLITE_OK) {
    RemoveWithCompanions(tmp);
    return false;
  }
  if (std::rename(tmp.c_str(), to.c_str()) != 0) {
    *why = "cannot rename " + tmp + ": " + std::strerror(errno);
    RemoveWithCompanions(tmp);
    return false;
  }
  SyncDirOf(to);
  return true;
}

// A backup's name: "lifter-" ["day-"] stamp ["-" n] ".db".
struct BackupName {
  std::string path;
  std::string stamp;
  int n = 1;
  bool day = false;
};

bool ParseBackupName(const std::string& name, BackupName* out) {
  const std::string head = "lifter-", tail = ".db";
  if (name.size() < head.size() + 16 + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  std::string rest = name.substr(head.size(), name.size() - head.size() - tail.size());
  out->day = rest.compare(0, 4, "day-") == 0;
  if (out->day) rest = rest.substr(4);
  if (rest.size() < 16 || rest[8] != 'T' || rest[15] != 'Z') return false;
  for (std::size_t i = 0; i < 15; ++i)
    if (i != 8 && (rest[i] < '0' || rest[i] > '9')) return false;
  out->stamp = rest.substr(0, 16);
  out->n = 1;
  if (rest.size() > 16) {
    if (rest[16] != '-' || rest.size() > 16 + 6) return false;
    out->n = 0;
    for (std::size_t i = 17; i < rest.size(); ++i) {
      if (rest[i] < '0' || rest[i] > '9') return false;
      out->n = out->n * 10 + (rest[i] - '0');
    }
    if (out->n < 2) return false;
  }
  return true;
}

// Newest first; a launch copy before the day copy taken at the same launch.
std::vector<BackupName> ListBackups(const std::string& dir) {
  std::vector<BackupName> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    BackupName b;
    if (!e.is_regular_file(ec) || !ParseBackupName(e.path().filename().string(), &b)) continue;
    b.path = e.path().string();
    out.push_back(std::move(b));
  }
  std::sort(out.begin(), out.end(), [](const BackupName& a, const BackupName& b) {
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    if (a.n != b.n) return a.n > b.n;
    return !a.day && b.day;
  });
  return out;
}

// A new backup's name in `dir`: "<base>.db", else "<base>-<n>.db" past every n of that name
// already there, so the new copy sorts newest even when older ones of the same second are gone.
std::string NextName(const std::string& dir, const std::string& base, const std::vector<BackupName>& existing,
                     const std::string& stamp, bool day) {
  int last = 0;
  for (const BackupName& b : existing)
    if (b.stamp == stamp && b.day == day) last = std::max(last, b.n);
  for (int n = last + 1;; ++n) {
    const std::string name = (std::filesystem::path(dir) / (n == 1 ? base + ".db" : base + "-" + std::to_string(n) + ".db")).string();
    if (!Exists(name)) return name;
  }
}

// Whether the file opens read-only and passes SQLite's full integrity check.
// Runs an integrity pragma ("PRAGMA quick_check", "PRAGMA integrity_check") on an open database:
// 1 when it says "ok"; 0 when it finds damage (*why: "integrity check: " and what it found); -1
// when it cannot run (*why: SQLite's message).
int CheckIntegrity(sqlite3* db, const char* pragma, std::string* why) {
  sqlite3_stmt* stmt = nullptr;
  int result = -1;
  if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(stmt, 0);
    const std::string text = t ? reinterpret_cast<const char*>(t) : "";
    result = text == "ok" ? 1 : 0;
    if (result == 0) *why = "integrity check: " + text;
  } else {
    *why = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return result;
}

bool Intact(const std::string& path, std::string* why) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  bool intact = false;
  if (rc != SQLITE_OK)
    *why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  else
    intact = CheckIntegrity(db, "PRAGMA integrity_check", why) == 1;
  sqlite3_close(db);
  return intact;
}

// `path` as the path of a file: URI (characters with a meaning there escaped).
std::string UriPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Every row of `select` (key, kind, value) into *out; rows that do not decode are skipped with
// one warning. False when reading stopped early (logged).
bool ReadRows(sqlite3* db, sqlite3_stmt* s, const std::string& path, std::map<std::string, PrefValue>* out) {
  int skipped = 0;
  std::string firstSkipped;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(s, 0);
    const std::string key = k ? std::string(reinterpret_cast<const char*>(k),
                                             std::size_t(sqlite3_column_bytes(s, 0)))
                              : std::string();
    const bool kindIsInt = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
    const int kind = kindIsInt ? sqlite3_column_int(s, 1) : -1;
    const int type = sqlite3_column_type(s, 2);
    bool ok = k != nullptr;
    if (ok && kind == kInt && type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      ok = v >= INT32_MIN && v <= INT32_MAX;
      if (ok) (*out)[key] = int32_t(v);
    } else if (ok && kind == kFloat && type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      ok = v >= 0 && v <= int64_t(UINT32_MAX);
      if (ok) {
        const uint32_t bits = uint32_t(v);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        (*out)[key] = f;
      }
    } else if (ok && kind == kFloat && type == SQLITE_FLOAT) {
      (*out)[key] = float(sqlite3_column_double(s, 2));  // typed in by hand
    } else if (ok && kind == kText && type == SQLITE_TEXT) {
      const unsigned char* t = sqlite3_column_text(s, 2);
      (*out)[key] = std::string(reinterpret_cast<const char*>(t), std::size_t(sqlite3_column_bytes(s, 2)));
    } else {
      ok = false;
    }
    if (!ok && skipped++ == 0) firstSkipped = key;
  }
  if (rc != SQLITE_DONE)
    Log::Error("save store " + path + ": reading stopped early: " + sqlite3_errmsg(db));
  sqlite3_reset(s);
  if (skipped > 0)
    Log::Warning("save store " + path + ": ignored " + std::to_string(skipped) +
                 " unreadable entries (first: \"" + firstSkipped + "\")");
  return rc == SQLITE_DONE;
}

}  // namespace

std::vector<std::string> SqlitePrefsBackend::Backups(const std::string& backupDir) {
  std::vector<std::string> out;
  for (const BackupName& b : ListBackups(backupDir)) out.push_back(b.path);
  return out;
}

SqlitePrefsBackend::SqlitePrefsBackend(std::string path)
    : path_(std::move(path)), name_("sqlite:" + path_) {}

SqlitePrefsBackend::~SqlitePrefsBackend() {
  FinishBackups();
  writer_.reset();  // commits what is queued
  Disconnect();
}

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const std::string& path, std::string* why,
                                                             const std::string& backupDir) {
  std::unique_ptr<SqlitePrefsBackend> store(new SqlitePrefsBackend(path));
  std::string reason;
  Outcome outcome = store->Connect(&reason);
  if (outcome == Outcome::Ok) return store;
  if (outcome == Outcome::Failed) {
    if (why) *why = reason;
    return nullptr;
  }
  // Damaged: keep the old file for whoever wants to rescue it, and start over.
  const std::string aside = AsideName(path);
  std::string moveWhy;
  if (!MoveAside(path, aside, &moveWhy)) {
    if (why) *why = "the save is damaged (" + reason + ") and " + moveWhy;
    return nullptr;
  }
  store->movedAside_ = aside;
  if (!backupDir.empty() && store->RestoreFrom(backupDir)) {
    Log::Error("save store " + path + " could not be read (" + reason + "); moved it to " + aside +
               " and restored the backup " + store->restoredFrom_);
    return store;
  }
  std::string freshWhy;
  if (store->Connect(&freshWhy) != Outcome::Ok) {
    if (why) *why = "the save was damaged (" + reason + "; moved to " + aside +
                    ") and a fresh one cannot be created: " + freshWhy;
    return nullptr;
  }
  Log::Error("save store " + path + " could not be read (" + reason + "); moved it to " + aside +
             " and started a fresh save");
  return store;
}

SqlitePrefsBackend::Outcome SqlitePrefsBackend::Connect(std::string* why) {
  const bool existed = Exists(path_);
  auto fail = [&](int rc, const std::string& what) {
    *why = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    Disconnect();
    return IsDamage(rc) ? Outcome::Damaged : Outcome::Failed;
  };
  // Runs one statement to completion, handing each row's columns (as text) to `onRow`.
  auto rows = [&](const char* sql, const std::function<void(const std::vector<std::string>&)>& onRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    std::vector<std::string> row;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      row.clear();
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char* t = sqlite3_column_text(stmt, i);
        row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      onRow(row);
      rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  // Runs one statement to completion; the first column of its first row goes to *firstRow.
  auto run = [&](const char* sql, std::string* firstRow) {
    bool first = true;
    return rows(sql, [&](const std::vector<std::string>& row) {
      if (first && firstRow && !row.empty()) *firstRow = row[0];
      first = false;
    });
  };

  int rc = sqlite3_open_v2(path_.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot open");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  // Until the file has passed its checks, closing must not checkpoint: that would write the WAL
  // into a damaged file and delete the WAL, and we keep both as they were.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  if (sqlite3_db_readonly(db_, "main") == 1) {
    *why = "the file is read-only";
    Disconnect();
    return Outcome::Failed;
  }

  // Checks first, all read-only, so a damaged save is moved aside untouched.
  std::string check;
  if ((rc = run("PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "integrity check");
  if (check != "ok") {
    *why = "integrity check: " + check;
    Disconnect();
    return Outcome::Damaged;
  }
  struct Prepared {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Prepared statements[] = {
      {&selectAll_, "SELECT key, kind, value FROM prefs"},
      {&upsert_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  auto prepare = [&] {
    for (const Prepared& p : statements) {
      const int r = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
      if (r != SQLITE_OK) return r;
    }
    return SQLITE_OK;
  };
  // Ours is an empty database or one holding exactly our table; anything else is some other
  // program's file that happens to have our name, and is moved aside rather than adopted.
  std::string foreign;
  bool hasTable = false;
  rc = rows("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
            [&](const std::vector<std::string>& row) {
              if (row[0] == "table" && row[1] == "prefs") {
                hasTable = true;
              } else if (foreign.empty()) {
                foreign = "it holds the " + row[0] + " '" + row[1] + "'";
              }
            });
  if (rc != SQLITE_OK) return fail(rc, "reading the schema");
  if (hasTable && foreign.empty()) {
    std::string columns;
    bool keyIsPrimary = false;
    rc = rows("PRAGMA table_info(prefs)", [&](const std::vector<std::string>& row) {
      // cid, name, type, notnull, dflt_value, pk
      columns += (columns.empty() ? "" : ", ") + row[1];
      if (row[1] == "key") keyIsPrimary = row[5] == "1";
    });
    if (rc != SQLITE_OK) return fail(rc, "reading the schema");
    if (columns != "key, kind, value" || !keyIsPrimary)
      foreign = "its prefs table has the columns (" + columns + ")";
  }
  if (!foreign.empty()) {
    *why = "not a save of this game: " + foreign;
    Disconnect();
    return Outcome::Damaged;
  }
  if (hasTable && (rc = prepare()) != SQLITE_OK) return fail(rc, "prepare");

  // FULL makes every WAL commit reach the disk before Write returns (NORMAL would only survive a
  // crash of the process, not of the machine).
  if ((rc = run("PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) return fail(rc, "synchronous");
  std::string mode;
  if ((rc = run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc, "journal mode");
  if (mode != "wal")
    Log::Warning("save store " + path_ + ": WAL journal unavailable, using '" + mode + "'");
  rc = run("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value)", nullptr);
  if (rc != SQLITE_OK) return fail(rc, "create table");
  if (!hasTable && (rc = prepare()) != SQLITE_OK) return fail(rc, "prepare");
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
  if (!existed) SyncDirOf(path_);
  return Outcome::Ok;
}

void SqlitePrefsBackend::Disconnect() {
  for (sqlite3_stmt** s : {&selectAll_, &upsert_, &begin_, &commit_, &rollback_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool SqlitePrefsBackend::Exec(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

std::map<std::string, PrefValue> SqlitePrefsBackend::LoadAll() {
  std::map<std::string, PrefValue> out;
  if (!db_) return out;
  if (writer_) writer_->Flush(nullptr);  // the connection is the writer's while it commits
  ReadRows(db_, selectAll_, path_, &out);
  return out;
}

bool SqlitePrefsBackend::ReadOnlyCopy(const std::string& path, std::map<std::string, PrefValue>* out,
                                      std::string* why) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  auto fail = [&](const std::string& what) {
    *why = what;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return false;
  };
  auto sqlFail = [&](const char* what) {
    return fail(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
  };
  // With no WAL beside it the file is the whole save and is read as immutable, so not even a
  // -shm is made next to it; a WAL needs the shared-memory index to be read.
  std::error_code ec;
  const bool wal = std::filesystem::file_size(path + "-wal", ec) > 0 && !ec;
  const std::string uri = "file:" + UriPath(path) + (wal ? "?mode=ro" : "?mode=ro&immutable=1");
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK)
    return sqlFail("cannot open");
  std::string damage;
  switch (CheckIntegrity(db, "PRAGMA quick_check", &damage)) {
    case -1: return fail("integrity check: " + damage);
    case 0: return fail(damage);
    default: break;
  }
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
    return sqlFail("not a save");
  out->clear();
  if (!ReadRows(db, stmt, path, out)) return sqlFail("reading");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return true;
}

bool SqlitePrefsBackend::Write(const std::vector<std::pair<std::string, PrefValue>>& changes) {
  if (changes.empty()) return true;
  if (!db_) return false;
  if (!writer_)
    writer_ = std::make_unique<WriterThread>(
        [this](const WriterThread::Batch& batch, std::string* why) { return Commit(batch, why); });
  std::string why;
  if (writer_->Add(changes, &why)) return true;
  Log::Warning("save store " + path_ + ": " + why);
  return false;
}

void SqlitePrefsBackend::Nudge() {
  if (writer_) writer_->Wake();
}

bool SqlitePrefsBackend::Flush() {
  FinishBackups();  // a paused game may be ended: the launch's copy is whole first
  std::string why;
  if (!writer_ || writer_->Flush(&why)) return true;
  Log::Warning("save store " + path_ + ": " + why);
  return false;
}

void SqlitePrefsBackend::Bind(const std::string& key, const PrefValue& value) {
  sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
  if (const int32_t* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(upsert_, 2, kInt);
    sqlite3_bind_int64(upsert_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    uint32_t bits;
    std::memcpy(&bits, f, sizeof bits);
    sqlite3_bind_int(upsert_, 2, kFloat);
    sqlite3_bind_int64(upsert_, 3, sqlite3_int64(bits));
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_int(upsert_, 2, kText);
    sqlite3_bind_text(upsert_, 3, text.data(), int(text.size()), SQLITE_STATIC);
  }
}

bool SqlitePrefsBackend::Commit(const WriterThread::Batch& changes, std::string* why) {
  if (changes.empty()) return true;
  Prefs::BeforeCommit();
  const char* step = "begin";
  bool ok = Exec(begin_);
  for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
    Bind(it->first, it->second);
    step = "write";
    ok = Exec(upsert_);
  }
  sqlite3_clear_bindings(upsert_);
  if (ok) {
    step = "commit";
    ok = Exec(commit_);
  }
  if (ok) return true;
  *why = std::string(step) + " failed: " + sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) Exec(rollback_);
  return false;
}

bool SqlitePrefsBackend::ReplaceAll(const std::map<std::string, PrefValue>& values, std::string* why) {
  if (!db_) {
    *why = "the save is not open";
    return false;
  }
  if (writer_ && !writer_->Flush(why)) return false;  // the connection is ours once it is idle
  const char* step = "begin";
  bool ok = Exec(begin_);
  if (ok) {
    step = "clear";
    ok = Exec(deleteAll_);
  }
  for (auto it = values.begin(); ok && it != values.end(); ++it) {
    Bind(it->first, it->second);
    step = "write";
    ok = Exec(upsert_);
  }
  sqlite3_clear_bindings(upsert_);
  if (ok) {
    // The kill hook strikes here with the old rows deleted and the new ones written, all of it
    // uncommitted: the hardest moment for the one-step promise.
    Prefs::BeforeCommit();
    step = "commit";
    ok = Exec(commit_);
  }
  if (ok) return true;
  *why = std::string(step) + " failed: " + sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) Exec(rollback_);
  return false;
}

namespace {

// Whether the connection's save has no rows; the read also pins its snapshot when a read
// transaction is open.
bool EmptySave(sqlite3* db) {
  sqlite3_stmt* any = nullptr;
  bool empty = true;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs LIMIT 1", -1, &any, nullptr) == SQLITE_OK)
    empty = sqlite3_step(any) != SQLITE_ROW;
  sqlite3_finalize(any);
  return empty;
}

// The launch's copy (and the day's) of `source` into `backupDir`, then the pruning.
bool BackupInto(sqlite3* source, const std::string& backupDir, const std::string& stamp, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(backupDir, ec);
  if (ec) {
    *why = "cannot create " + backupDir + ": " + ec.message();
    return false;
  }
  // Copies a killed game was still writing.
  for (const auto& e : std::filesystem::directory_iterator(backupDir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("lifter-", 0) == 0 && name.find(".db.tmp") != std::string::npos) RemoveWithCompanions(e.path().string());
  }
  const std::vector<BackupName> before = ListBackups(backupDir);
  if (!CopyDatabase(source, NextName(backupDir, "lifter-" + stamp, before, stamp, false), why)) return false;
  bool haveToday = false;
  for (const BackupName& b : before) haveToday = haveToday || (b.day && b.stamp.compare(0, 8, stamp, 0, 8) == 0);
  if (!haveToday && !CopyDatabase(source, NextName(backupDir, "lifter-day-" + stamp, before, stamp, true), why))
    return false;

  int launches = 0, days = 0;
  for (const BackupName& b : ListBackups(backupDir))
    if (b.day ? ++days > SqlitePrefsBackend::kKeepDays : ++launches > SqlitePrefsBackend::kKeepLaunches)
      RemoveWithCompanions(b.path);
  return true;
}

}  // namespace

bool SqlitePrefsBackend::TakeBackups(const std::string& backupDir, std::string* why) {
  if (!db_) {
    *why = "the save is not open";
    return false;
  }
  if (writer_ && !writer_->Flush(why)) return false;
  if (EmptySave(db_)) return true;  // a new player: nothing worth keeping, and older copies stay
  return BackupInto(db_, backupDir, UtcStamp(), why);
}

bool SqlitePrefsBackend::StartBackups(const std::string& backupDir, std::string* why) {
  if (!db_) {
    *why = "the save is not open";
    return false;
  }
  if (writer_ && !writer_->Flush(why)) return false;
  // A connection of the copy's own, its snapshot pinned here: the copy is the save as this
  // moment has it, whatever the game commits while it is made.
  sqlite3* source = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
      sqlite3_exec(source, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    *why = std::string("cannot read the save for its copy: ") + (source ? sqlite3_errmsg(source) : "out of memory");
    sqlite3_close(source);
    return false;
  }
  if (EmptySave(source)) {
    sqlite3_close(source);
    return true;
  }
  const std::string stamp = UtcStamp();  // the game's clock is read on its own thread
  backup_ = std::thread([this, source, backupDir, stamp] {
    std::string failure;
    BackupInto(source, backupDir, stamp, &failure);
    sqlite3_exec(source, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(source);
    backupFailure_ = std::move(failure);
  });
  return true;
}

void SqlitePrefsBackend::FinishBackups() {
  if (!backup_.joinable()) return;
  backup_.join();
  if (!backupFailure_.empty())
    Log::Warning("save store: no backup taken at this launch (" + backupFailure_ + "); the save itself is fine");
  backupFailure_.clear();
}

bool SqlitePrefsBackend::RestoreFrom(const std::string& backupDir) {
  for (const BackupName& b : ListBackups(backupDir)) {
    std::string why;
    if (!Intact(b.path, &why)) {
      Log::Warning("save store: the backup " + b.path + " cannot be used (" + why + "); trying an older one");
      continue;
    }
    sqlite3* src = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(b.path.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
      copied = CopyDatabase(src, path_, &why);
    else
      why = src ? sqlite3_errmsg(src) : "cannot open it";
    sqlite3_close(src);
    if (copied && Connect(&why) == Outcome::Ok) {
      restoredFrom_ = b.path;
      return true;
    }
    Disconnect();
    RemoveWithCompanions(path_);
    Log::Warning("save store: the backup " + b.path + " cannot be used (" + why + "); trying an older one");
  }
  return false;
}

}  // namespace engine

#endif  // LIFTER_HAS_SQLITE
