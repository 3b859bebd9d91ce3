#ifdef LIFTER_HAS_SQLITE

#include "platform/store/SqlitePrefsBackend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include "core/GameSave.h"
#include "core/GameSaveKey.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SaveStoreLock.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using engine::PrefValue;
using engine::SaveStore;
using engine::SqlitePrefsBackend;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void Sql(const fs::path& db, const char* sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
  sqlite3_close(h);
}

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

class SqlitePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/lifter-save-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    db_ = dir_ / SaveStore::kFileName;
    engine::Log::SetEcho(false);
    engine::Log::Take();
    int64_t utc = 0;
    ASSERT_TRUE(engine::Clock::ParseLocal("2024-03-10T06:49:56", &utc));
    engine::Clock::SetFixed(utc, 0);
  }
  void TearDown() override {
    Prefs::Use(nullptr);  // closes the file before it is removed
    engine::Clock::UseSystem();
    engine::Log::SetEcho(true);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::unique_ptr<SqlitePrefsBackend> OpenBackend() {
    std::string why;
    auto b = SqlitePrefsBackend::Open(db_.string(), &why);
    EXPECT_TRUE(b) << why;
    return b;
  }
  static std::vector<engine::LogLine> Errors() {
    std::vector<engine::LogLine> out;
    for (engine::LogLine& l : engine::Log::Take())
      if (l.level == engine::LogLevel::Error) out.push_back(std::move(l));
    return out;
  }
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind("lifter.db.corrupt-", 0) == 0) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  fs::path db_;
};

TEST_F(SqlitePrefsTest, ReopenGivesBackEveryValueExactly) {
  const std::pair<const char*, PrefValue> values[] = {
      {"i0", int32_t(0)},
      {"imin", std::numeric_limits<int32_t>::min()},
      {"imax", std::numeric_limits<int32_t>::max()},
      {"f_tenth", 0.1f},
      {"f_third", 1.0f / 3.0f},
      {"f_negzero", -0.0f},
      {"f_denormal", std::numeric_limits<float>::denorm_min()},
      {"f_max", FLT_MAX},
      {"f_inf", std::numeric_limits<float>::infinity()},
      {"f_nan", std::numeric_limits<float>::quiet_NaN()},
      {"s_empty", std::string()},
      {"s_u64", std::string("18446744073709551615")},
      {"s_utf8", std::string("Zoë ✓ 力")},
      {"s_quotes", std::string("it's \"x\"; DROP TABLE prefs;")},
      {"s_nul", std::string("a\0b", 3)},
      {"s_long", std::string(100000, 'x')},
  };
  Prefs::Use(OpenBackend());
  for (const auto& [key, v] : values) {
    if (auto* i = std::get_if<int32_t>(&v)) Prefs::SetInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) Prefs::SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&v)) Prefs::SetString(key, *s);
  }
  Prefs::Save();
  // A later batch changes a key's kind.
  Prefs::SetString("imax", "now text");
  Prefs::Save();

  Prefs::Use(nullptr);
  Prefs::Use(OpenBackend());
  for (const auto& [key, v] : values) {
    SCOPED_TRACE(key);
    const PrefValue* got = Prefs::Find(key);
    ASSERT_NE(got, nullptr);
    if (std::string(key) == "imax") {
      EXPECT_EQ(Prefs::GetString(key), "now text");
    } else if (auto* f = std::get_if<float>(&v)) {
      ASSERT_TRUE(std::holds_alternative<float>(*got));
      EXPECT_EQ(Bits(std::get<float>(*got)), Bits(*f));
    } else {
      EXPECT_EQ(*got, v);
    }
  }
  EXPECT_TRUE(Errors().empty());
}

// Rows typed in by hand with a database tool: what can be understood is read, the rest is
// skipped with one warning and left in the file.
TEST_F(SqlitePrefsTest, HandEditedRowsAreReadOrSkipped) {
  { auto created = OpenBackend(); }
  Sql(db_, "INSERT INTO prefs VALUES('typed_float', 1, 2.5);"
           "INSERT INTO prefs VALUES('good_int', 0, 7);"
           "INSERT INTO prefs VALUES('bad_kind', 9, 1);"
           "INSERT INTO prefs VALUES('int_too_big', 0, 4294967296);"
           "INSERT INTO prefs VALUES('int_as_text', 0, 'seven');"
           "INSERT INTO prefs VALUES('null_value', 2, NULL);");
  Prefs::Use(OpenBackend());
  EXPECT_EQ(Prefs::GetFloat("typed_float"), 2.5f);
  EXPECT_EQ(Prefs::GetInt("good_int"), 7);
  for (const char* key : {"bad_kind", "int_too_big", "int_as_text", "null_value"})
    EXPECT_FALSE(Prefs::HasKey(key)) << key;
  int warnings = 0;
  for (const engine::LogLine& l : engine::Log::Take()) warnings += l.level == engine::LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
}

// The process dies right after its writes were committed (Flush): no close, no checkpoint, no
// destructor.
TEST_F(SqlitePrefsTest, WritesSurviveAKilledProcess) {
  const fs::path nested = dir_ / "a" / "b";  // created on the way, like a first run
  Prefs::Use(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    engine::SaveStore::Open(nested.string());
    GameSave::PlayerPow(UINT64_MAX - 1);
    GameSave::PlayerMoney(987654321);
    GameSave::Getscore(12.75f);
    GameSave::GetPlayerName("Ann");
    GameSave::Tutorial(2);
    Prefs::Flush();
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  // The commits live only in the WAL: the reopen has to recover them from it.
  EXPECT_TRUE(fs::exists(nested / "lifter.db-wal"));
  // The killed game's lock went with it.
  {
    std::string why;
    engine::SaveStoreLock probe;
    ASSERT_EQ(probe.Acquire(nested.string(), &why), engine::SaveStoreLock::Result::Acquired) << why;
  }

  const std::string where = engine::SaveStore::Open(nested.string());
  EXPECT_EQ(where, (nested / "lifter.db").string());
  EXPECT_EQ(GameSave::PlayerPow(), UINT64_MAX - 1);
  EXPECT_EQ(GameSave::PlayerMoney(), 987654321u);
  EXPECT_EQ(GameSave::Getscore(), 12.75f);
  EXPECT_EQ(GameSave::GetHighscore(), 12.75f);
  EXPECT_EQ(GameSave::GetPlayerName(), "Ann");
  EXPECT_EQ(GameSave::Tutorial(), 2);
  EXPECT_EQ(GameSave::OfflineTime().substr(0, 1), "-");
  EXPECT_TRUE(Errors().empty());
}

// What another connection finds in the file: the value's text, or nothing.
std::optional<std::string> OnDisk(const fs::path& db, const char* key) {
  sqlite3* h = nullptr;
  std::optional<std::string> out;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?1", -1, &q, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(q) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(h);
  return out;
}

// The game's thread only queues; the writer commits a frame's saves as one transaction once
// the frame ends, and a save outside a frame at once. Reads see every write at once.
TEST_F(SqlitePrefsTest, AFrameSavesInOneCommitOnceItEnds) {
  auto owned = OpenBackend();
  SqlitePrefsBackend* store = owned.get();
  Prefs::Use(std::move(owned));
  Prefs::SetString("before", "1");
  Prefs::Save();
  Prefs::Flush();
  EXPECT_EQ(OnDisk(db_, "before"), "1");
  const uint64_t commits = store->Commits();
  {
    const Prefs::FrameScope frame;
    for (const char* key : {"a", "b", "c"}) {
      Prefs::SetString(key, key);
      Prefs::Save();
      EXPECT_EQ(Prefs::GetString(key), key);
    }
    EXPECT_EQ(OnDisk(db_, "a"), std::nullopt) << "committed before the frame ended";
  }
  Prefs::Flush();
  EXPECT_EQ(store->Commits(), commits + 1);
  for (const char* key : {"a", "b", "c"}) EXPECT_EQ(OnDisk(db_, key), key);

  // A Group inside the frame still lands whole, with the rest of the frame.
  {
    const Prefs::FrameScope frame;
    {
      Prefs::Group group;
      Prefs::SetString("a", "2");
      Prefs::Save();
      Prefs::SetString("b", "2");
      Prefs::Save();
    }
    Prefs::SetString("c", "2");
    Prefs::Save();
  }
  Prefs::Flush();
  EXPECT_EQ(store->Commits(), commits + 2);
  for (const char* key : {"a", "b", "c"}) EXPECT_EQ(OnDisk(db_, key), "2");
  EXPECT_TRUE(Errors().empty());
}

// A commit that fails on the writer thread (here the file may not grow: a full disk) reaches
// the game as one error, and the game plays on in memory with everything it wrote.
TEST_F(SqlitePrefsTest, ACommitFailingOnTheWriterFallsBackToMemory) {
  Prefs::Use(OpenBackend());
  Prefs::SetString("kept", "on disk");
  Prefs::Flush();
  engine::Log::Take();

  struct FileSizeLimit {
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    FileSizeLimit(rlim_t bytes) {
      getrlimit(RLIMIT_FSIZE, &old);
      oldHandler = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
      rlimit small = old;
      small.rlim_cur = bytes;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
      setrlimit(RLIMIT_FSIZE, &old);
      signal(SIGXFSZ, oldHandler);
    }
  };
  {
    const FileSizeLimit limit(64 * 1024);
    Prefs::SetString("big", std::string(256 * 1024, 'x'));
    Prefs::SetInt("small", 7);
    Prefs::Save();
    Prefs::Flush();
  }
  EXPECT_STREQ(Prefs::Backend()->Name(), "memory");
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find("kept in memory"), std::string::npos) << errors[0].text;
  EXPECT_EQ(Prefs::GetString("big").size(), 256u * 1024u);
  EXPECT_EQ(Prefs::GetInt("small"), 7);
  EXPECT_EQ(Prefs::GetString("kept"), "on disk");

  // The file keeps what was committed before, undamaged.
  Prefs::Use(OpenBackend());
  EXPECT_EQ(Prefs::GetString("kept"), "on disk");
  EXPECT_FALSE(Prefs::HasKey("small"));
  EXPECT_TRUE(AsideFiles().empty());
}

void MakeRealStoreWithData(const fs::path& db) {
  std::string why;
  auto b = SqlitePrefsBackend::Open(db.string(), &why);
  ASSERT_TRUE(b) << why;
  std::vector<std::pair<std::string, PrefValue>> batch;
  for (int i = 0; i < 300; ++i) batch.emplace_back("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  ASSERT_TRUE(b->Write(batch));
}  // closing checkpoints the WAL into the file

// Files that are not a usable save: moved aside untouched, a fresh save starts, one error line.
TEST_F(SqlitePrefsTest, UnreadableSaveIsMovedAsideAndAFreshOneStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  const Case cases[] = {
      {"text", [](const fs::path& db) {
         WriteFile(db, std::string(8192, '#') + "this is not a database");
         WriteFile(db.string() + "-wal", "stale wal bytes");
       }},
      {"a few bytes", [](const fs::path& db) { WriteFile(db, "SQLite"); }},
      {"damaged pages", [](const fs::path& db) {
         MakeRealStoreWithData(db);
         std::string bytes = ReadFile(db);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         std::memset(bytes.data() + 4096, 0x5A, 2 * 4096);
         WriteFile(db, bytes);
       }},
      {"another program's table", [](const fs::path& db) {
         Sql(db, "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('x', 1);");
       }},
      {"another program's tables, none named like ours", [](const fs::path& db) {
         Sql(db, "CREATE TABLE contacts(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO contacts VALUES(1, 'x');");
       }},
      {"our table beside another program's", [](const fs::path& db) {
         Sql(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);"
                 "INSERT INTO prefs VALUES('KEY_ITEM', 0, 4); CREATE TABLE contacts(name TEXT);");
       }},
      {"our columns and one more", [](const fs::path& db) {
         Sql(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value, owner TEXT);");
       }},
      {"our columns without the key", [](const fs::path& db) {
         Sql(db, "CREATE TABLE prefs(key TEXT, kind INTEGER, value);");
       }},
      {"a view named prefs", [](const fs::path& db) {
         Sql(db, "CREATE TABLE t(key TEXT, kind INTEGER, value); CREATE VIEW prefs AS SELECT * FROM t;");
       }},
      {"an index on our table", [](const fs::path& db) {
         Sql(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value); CREATE INDEX by_kind ON prefs(kind);");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::Use(nullptr);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path(), ec);
    c.damage(db_);
    const std::string original = ReadFile(db_);
    const bool hadWal = fs::exists(db_.string() + "-wal");
    const std::string originalWal = hadWal ? ReadFile(db_.string() + "-wal") : "";
    engine::Log::Take();

    const std::string where = SaveStore::Open(dir_.string());

    EXPECT_EQ(where, db_.string()) << "the game should run on a fresh disk save, not in memory";
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    const auto aside = AsideFiles();
    ASSERT_GE(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string(), "lifter.db.corrupt-20240310T064956Z");
    EXPECT_NE(errors[0].text.find(aside[0].string()), std::string::npos) << errors[0].text;
    EXPECT_TRUE(ReadFile(aside[0]) == original) << "the damaged file must be kept as it was";
    if (hadWal) {
      EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == originalWal);
    }
    // A fresh, empty, working store.
    EXPECT_EQ(GameSave::GetItemCarry(), 0);
    EXPECT_FALSE(Prefs::HasKey("key1"));
    GameSave::GetItemCarry(1);
    Prefs::Use(nullptr);
    SaveStore::Open(dir_.string());
    EXPECT_EQ(GameSave::GetItemCarry(), 1);
    EXPECT_TRUE(Errors().empty());
  }
}

TEST_F(SqlitePrefsTest, SecondDamageAtTheSameSecondKeepsTheFirstAside) {
  for (const char* garbage : {"first bad file.................................................",
                              "second bad file................................................"}) {
    Prefs::Use(nullptr);
    WriteFile(db_, std::string(4096, '!') + garbage);
    SaveStore::Open(dir_.string());
  }
  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(ReadFile(aside[0]).find("first"), std::string::npos);
  EXPECT_NE(ReadFile(aside[1]).find("second"), std::string::npos);
}

// Files that are ours to use: kept where they are, nothing moved, nothing logged as an error.
// A crash while the very first save was being created can leave an empty file, or a database
// with nothing in it yet: both are a new save, not a damaged one.
TEST_F(SqlitePrefsTest, EmptyFilesAndOurOwnSaveAreKept) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    int itemCarry;  // what the save holds afterwards
  };
  const Case cases[] = {
      {"empty file", [](const fs::path& db) { WriteFile(db, ""); }, 0},
      {"database without tables", [](const fs::path& db) { Sql(db, "PRAGMA user_version = 3; VACUUM;"); }, 0},
      {"our save", [](const fs::path& db) {
         Sql(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);"
                 "INSERT INTO prefs VALUES('KEY_ITEM', 0, 4);");
       }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::Use(nullptr);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path(), ec);
    c.make(db_);
    ASSERT_TRUE(fs::exists(db_));
    EXPECT_EQ(SaveStore::Open(dir_.string()), db_.string());
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(GameSave::GetItemCarry(), c.itemCarry);
    GameSave::GetMaxItemCarry(6);
    Prefs::Use(nullptr);
    SaveStore::Open(dir_.string());
    EXPECT_EQ(GameSave::GetMaxItemCarry(), 6);
  }
}

// Problems of the place, not of the file: nothing is moved, the game runs on memory and says so.
TEST_F(SqlitePrefsTest, UnusableDirectoryRunsOnMemory) {
  struct Case {
    const char* name;
    std::function<std::string(const fs::path&)> prepare;  // returns the data dir to use
  };
  const Case cases[] = {
      {"under a regular file", [](const fs::path&) { return std::string("/dev/null/lifter"); }},
      {"save path is a directory", [](const fs::path& dir) {
         fs::create_directory(dir / "lifter.db");
         return dir.string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::Use(nullptr);
    const std::string dataDir = c.prepare(dir_);
    const std::string where = SaveStore::Open(dataDir);
    EXPECT_EQ(where.rfind("memory", 0), 0u) << where;
    EXPECT_STREQ(Prefs::Backend()->Name(), "memory");
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("memory"), std::string::npos) << errors[0].text;
    EXPECT_NE(errors[0].text.find(dataDir), std::string::npos) << errors[0].text;
    EXPECT_TRUE(AsideFiles().empty());
    GameSave::PlayerPow(5);
    EXPECT_EQ(GameSave::PlayerPow(), 5u);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "lifter.db"));
}

// One game per save folder: a second lock on it is refused while the first is held, whoever
// holds it, and the lock is a file of its own beside the save.
TEST_F(SqlitePrefsTest, ASecondLockOnTheFolderIsRefusedWhileTheFirstIsHeld) {
  using Lock = engine::SaveStoreLock;
  std::string why;
  Lock first, second;
  ASSERT_EQ(first.Acquire(dir_.string(), &why), Lock::Result::Acquired) << why;
  EXPECT_TRUE(fs::exists(dir_ / Lock::kFileName));
  EXPECT_EQ(second.Acquire(dir_.string(), &why), Lock::Result::Busy);
  EXPECT_NE(why.find("process " + std::to_string(getpid())), std::string::npos) << why;
  EXPECT_FALSE(second.held());
  first.Release();
  EXPECT_EQ(second.Acquire(dir_.string(), &why), Lock::Result::Acquired) << why;
  EXPECT_EQ(first.Acquire(dir_.string(), &why), Lock::Result::Busy);

  // A folder where no lock file can be made: the game then runs on memory, like for the save.
  second.Release();
  fs::create_directory(dir_ / "locked");
  fs::create_directory(dir_ / "locked" / Lock::kFileName);
  EXPECT_EQ(first.Acquire((dir_ / "locked").string(), &why), Lock::Result::Failed);
  Prefs::Use(nullptr);
  EXPECT_EQ(SaveStore::Open((dir_ / "locked").string()).rfind("memory", 0), 0u);
  EXPECT_FALSE(fs::exists(dir_ / "locked" / SaveStore::kFileName)) << "the save was opened without the lock";
}

// A second game on the same folder (the child process here) says the game is already running
// and exits with its own code, before it touches the save the first game is playing on.
TEST_F(SqlitePrefsTest, ASecondGameOnTheSameSaveSaysSoAndExits) {
  ASSERT_EQ(SaveStore::Open(dir_.string()), db_.string());
  GameSave::PlayerMoney(77);
  EXPECT_EXIT(
      {
        engine::Log::SetEcho(true);
        SaveStore::Open(dir_.string());
      },
      ::testing::ExitedWithCode(SaveStore::kExitAlreadyRunning), "already running with the save in '" + dir_.string());
  // The first game plays on, on the same file.
  GameSave::PlayerMoney(78);
  Prefs::Use(nullptr);
  EXPECT_EQ(SaveStore::Open(dir_.string()), db_.string());
  EXPECT_EQ(GameSave::PlayerMoney(), 78u);
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_TRUE(Errors().empty());
}

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, v] : saved_) v ? setenv(name, v->c_str(), 1) : unsetenv(name);
  }
  static void Set(const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(DataDirTest, ResolvesOverrideThenXdgThenHome) {
  const struct {
    const char* overrideDir;
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/srv/save", "/xdg", "/home/ann", "/srv/save"},
      {"rel/dir", "/xdg", "/home/ann", "rel/dir"},
      {"", "/xdg", "/home/ann", "/xdg/lifter"},
      {"", "relative/xdg", "/home/ann", "/home/ann/.local/share/lifter"},
      {"", "", "/home/ann", "/home/ann/.local/share/lifter"},
      {"", nullptr, "/home/ann", "/home/ann/.local/share/lifter"},
      {"", nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(SaveStore::DataDir(c.overrideDir), c.expected)
        << c.overrideDir << " | " << (c.xdg ? c.xdg : "unset") << " | " << (c.home ? c.home : "unset");
  }
}

TEST_F(DataDirTest, NoKnownDirectoryRunsOnMemory) {
  engine::Log::SetEcho(false);
  engine::Log::Take();
  Set("XDG_DATA_HOME", nullptr);
  Set("HOME", nullptr);
  EXPECT_EQ(SaveStore::Open("").rfind("memory", 0), 0u);
  EXPECT_STREQ(Prefs::Backend()->Name(), "memory");
  EXPECT_TRUE(engine::Log::Contains("memory"));
  engine::Log::SetEcho(true);
}

}  // namespace

#endif  // LIFTER_HAS_SQLITE
