// The saves the game may find when it starts: damaged, foreign, half-gone or out of reach, one
// row each. The real game (`lifter --headless --data-dir`) is started on each and the row says
// what it must do: keep the save, move it aside and start afresh (or from the newest sound
// backup), run on memory, or refuse to run beside another game. Checked for every row: the exit
// code, the log line, where the old bytes went (kept in place, moved aside byte for byte, or left untouched), that the game plays, and
// whether that play is still there at the next launch.
//
// The tests run as root in CI, which file permissions do not stop: there the game runs as the
// user "nobody" (uid 65534) on a folder given to it, when nobody can run the game from where it
// was built; else the rows made by permissions are left out, with a line saying so.
#ifdef LIFTER_HAS_SQLITE

#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/store/SqlitePrefsBackend.h"
#include "reliability/GameProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNobody = 65534;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string RandomBytes(std::size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = char(rng());
  return out;
}

void Sql(const fs::path& db, const char* sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
  sqlite3_close(h);
}

// A returning player's save with everything in the main file (closed cleanly: no WAL left).
void ClosedSave(const fs::path& db) {
  std::string why;
  auto store = engine::SqlitePrefsBackend::Open(db.string(), &why);
  ASSERT_TRUE(store) << why;
  std::vector<std::pair<std::string, engine::PrefValue>> batch = {
      {"KEY_ITEM", int32_t(1)}, {"KEY_NAME", std::string("Ann")}, {"KEY_POWER", std::string("777")}};
  // Enough rows for several pages, so that cutting the file loses some.
  for (int i = 0; i < 200; ++i) batch.emplace_back("filler" + std::to_string(i), std::string(100, 'f'));
  ASSERT_TRUE(store->Write(batch));
}

// The same save with a later commit (power 888) living only in the WAL: the game that made it
// was killed after a pause had made it durable.
void SaveWithWal(const fs::path& dir) {
  ClosedSave(dir / "lifter.db");
  GameProcess game({"--data-dir", dir.string()}, (dir.parent_path() / "maker.log").string());
  ASSERT_TRUE(game.Send("setpref KEY_POWER string 888\npause\npref KEY_POWER\n"));
  std::string line;
  ASSERT_TRUE(game.ReadLine(&line, 30000));
  ASSERT_EQ(line, "888");
  game.Kill();
  ASSERT_TRUE(fs::exists(dir / "lifter.db-wal"));
}

enum class Outcome { Kept, MovedAside, Restored, Memory, Refused };

struct Case {
  const char* name;
  // Makes the folder's contents; returns the --data-dir to start the game on.
  std::function<fs::path(const fs::path& dir)> prepare;
  Outcome outcome;
  const char* powerAtStart;  // what the game finds stored, "<absent>" for a new player
  bool byPermissions = false;  // made by file permissions, which root does not feel
};

std::string Digest(const std::string& bytes) {
  return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
}

// Every file by its size and hash (a symlink by its target), to tell what a run touched; only
// the save's own files (lifter.db and its WAL and SHM) when `saveOnly`.
std::map<std::string, std::string> Snapshot(const fs::path& dir, bool saveOnly = false) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(dir, ec))) {
    if (fs::exists(dir)) out[dir.string()] = Digest(ReadFile(dir));
    return out;
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (saveOnly && name.rfind("lifter.db", 0) != 0) continue;
    if (fs::is_symlink(e.symlink_status()))
      out[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      out[name] = Digest(ReadFile(e.path()));
  }
  return out;
}

class DamagedSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/lifter-damaged-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    // The game's user must reach its folders inside (and write its log here).
    if (User() >= 0) GiveToUser(root_);
    ASSERT_TRUE(fs::exists(GameProcess::Binary())) << GameProcess::Binary();
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& e : fs::recursive_directory_iterator(root_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
    if (!HasFailure()) fs::remove_all(root_, ec);
  }
  // The user the game runs as: "nobody" when the tests run as root and nobody can run the game
  // (the checkout may sit in root's home); else this process's user.
  static int User() {
    static const int user = geteuid() == 0 && NobodyCanRunTheGame() ? kNobody : -1;
    return user;
  }
  // Whether permissions stop this process (root is not stopped by them).
  static bool PermissionsApply() { return geteuid() != 0 || User() >= 0; }
  static bool NobodyCanRunTheGame() {
    const std::string binary = GameProcess::Binary();
    const std::string content = std::string(LIFTER_CONTENT_DIR) + "/ListItem.json";
    const pid_t pid = fork();
    if (pid == 0) {
      const bool ok = setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 &&
                      access(binary.c_str(), X_OK) == 0 && access(content.c_str(), R_OK) == 0;
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  static void GiveToUser(const fs::path& p) {
    if (User() < 0) return;
    std::error_code ec;
    if (lchown(p.c_str(), kNobody, kNobody) != 0) return;
    if (fs::is_directory(fs::symlink_status(p, ec)))
      for (const auto& e : fs::recursive_directory_iterator(p)) (void)lchown(e.path().c_str(), kNobody, kNobody);
  }

  struct Run {
    int code = 0;
    std::vector<std::string> lines;
  };
  Run Play(const fs::path& dataDir, const std::string& script, const std::string& logName) {
    GameProcess game({"--data-dir", dataDir.string(), "--seed", "3", "--now", "2024-03-10T06:49:56", "--utc-offset",
                      "+00:00"},
                     (root_ / logName).string(), User());
    game.Send(script);
    game.CloseInput();
    Run r;
    r.lines = game.ReadRest(60000);
    r.code = game.Wait();
    return r;
  }

  fs::path root_;
};

const Case kCases[] = {
    {"zero-length file", [](const fs::path& dir) { WriteFile(dir / "lifter.db", ""); return dir; },
     Outcome::Kept, "<absent>"},
    {"random bytes", [](const fs::path& dir) { WriteFile(dir / "lifter.db", RandomBytes(16384, 1)); return dir; },
     Outcome::MovedAside, "<absent>"},
    {"a valid header, garbage after it", [](const fs::path& dir) {
       WriteFile(dir / "lifter.db", std::string("SQLite format 3", 16) + RandomBytes(8192, 2));
       return dir;
     }, Outcome::MovedAside, "<absent>"},
    {"truncated to half", [](const fs::path& dir) {
       ClosedSave(dir / "lifter.db");
       const std::string bytes = ReadFile(dir / "lifter.db");
       WriteFile(dir / "lifter.db", bytes.substr(0, bytes.size() / 2));
       return dir;
     }, Outcome::MovedAside, "<absent>"},
    {"random bytes, with backups of earlier launches (the newest damaged too)", [](const fs::path& dir) {
       ClosedSave(dir / "lifter.db");
       {
         std::string why;
         auto store = engine::SqlitePrefsBackend::Open((dir / "lifter.db").string(), &why);
         EXPECT_TRUE(store && store->TakeBackups((dir / "backups").string(), &why)) << why;
       }
       const fs::path sound = dir / "backups" / "lifter-20240309T120000Z.db";
       const std::vector<std::string> taken = engine::SqlitePrefsBackend::Backups((dir / "backups").string());
       EXPECT_EQ(taken.size(), 2u);  // the launch's copy and the day's
       fs::rename(taken.at(0), sound);
       fs::remove(taken.at(1));
       WriteFile(dir / "backups" / "lifter-20240310T010000Z.db", RandomBytes(8192, 5));
       WriteFile(dir / "lifter.db", RandomBytes(16384, 6));
       return dir;
     }, Outcome::Restored, "777"},
    {"another program's SQLite file", [](const fs::path& dir) {
       Sql(dir / "lifter.db", "CREATE TABLE contacts(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO contacts VALUES(1, 'x');");
       return dir;
     }, Outcome::MovedAside, "<absent>"},
    {"our table with other columns", [](const fs::path& dir) {
       Sql(dir / "lifter.db", "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('KEY_POWER', 5);");
       return dir;
     }, Outcome::MovedAside, "<absent>"},
    {"a view named like our table", [](const fs::path& dir) {
       Sql(dir / "lifter.db", "CREATE TABLE t(key TEXT, kind INTEGER, value); CREATE VIEW prefs AS SELECT * FROM t;");
       return dir;
     }, Outcome::MovedAside, "<absent>"},
    {"the WAL garbled", [](const fs::path& dir) {
       ClosedSave(dir / "lifter.db");
       WriteFile(dir / "lifter.db-wal", RandomBytes(32768, 3));
       return dir;
     }, Outcome::Kept, "777"},
    {"the WAL missing (its last commit with it)", [](const fs::path& dir) {
       SaveWithWal(dir);
       fs::remove(dir / "lifter.db-wal");
       return dir;
     }, Outcome::Kept, "777"},
    {"the SHM garbled", [](const fs::path& dir) {
       SaveWithWal(dir);
       WriteFile(dir / "lifter.db-shm", RandomBytes(32768, 4));
       return dir;
     }, Outcome::Kept, "888"},
    {"the SHM missing", [](const fs::path& dir) {
       SaveWithWal(dir);
       fs::remove(dir / "lifter.db-shm");
       return dir;
     }, Outcome::Kept, "888"},
    {"a read-only file", [](const fs::path& dir) {
       ClosedSave(dir / "lifter.db");
       fs::permissions(dir / "lifter.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       return dir;
     }, Outcome::Memory, "777", true},
    {"a read-only folder", [](const fs::path& dir) {
       ClosedSave(dir / "lifter.db");
       WriteFile(dir / "lifter.lock", "");
       fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
       return dir;
     }, Outcome::Memory, "777", true},
    {"the folder is a file", [](const fs::path& dir) {
       WriteFile(dir / "not-a-folder", "a file where the save folder should be");
       return dir / "not-a-folder";
     }, Outcome::Memory, "<absent>"},
    {"a dangling symlink", [](const fs::path& dir) {
       fs::create_symlink(dir / "gone" / "lifter.db", dir / "lifter.db");
       return dir;
     }, Outcome::Memory, "<absent>"},
    {"the folder in use by another game", [](const fs::path& dir) {
       ClosedSave(dir / "lifter.db");
       return dir;
     }, Outcome::Refused, "777"},
};

TEST_F(DamagedSavesTest, EachSaveIsKeptMovedAsideOrPlayedOnMemoryAndSaysSo) {
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.byPermissions && !PermissionsApply()) {
      std::printf("damaged saves: \"%s\" left out: run as root, and the user nobody cannot run the game from %s\n",
                  c.name, GameProcess::Binary().c_str());
      continue;
    }
    const fs::path dir = root_ / ("case" + std::to_string(++n));
    fs::create_directory(dir);
    const fs::path dataDir = c.prepare(dir);
    if (HasFatalFailure()) return;
    GiveToUser(dir);
    const fs::path db = dataDir / "lifter.db";
    auto before = Snapshot(dataDir, true);
    const std::string dbBytes = ReadFile(db), walBytes = ReadFile(db.string() + "-wal");

    // Another game holding the folder, for the row that needs one.
    std::unique_ptr<GameProcess> holder;
    if (c.outcome == Outcome::Refused) {
      holder = std::make_unique<GameProcess>(std::vector<std::string>{"--data-dir", dataDir.string()},
                                             (root_ / "holder.log").string(), User());
      std::string line;
      ASSERT_TRUE(holder->Send("pref KEY_POWER\n") && holder->ReadLine(&line, 30000));
      ASSERT_EQ(line, "777");
      before = Snapshot(dataDir, true);  // as the holder has it open
    }

    const bool returning = std::string(c.powerAtStart) != "<absent>";
    const std::string play = std::string(returning ? "" : "click Gender1\nclick StartGameBtn\n") + "tap\nrun 1\n";
    const Run first = Play(dataDir, "log\npref KEY_POWER\nstart\n" + play + "pref KEY_POWER\nquit\n",
                           "case" + std::to_string(n) + ".log");
    const std::string stderrText = ReadFile(root_ / ("case" + std::to_string(n) + ".log"));

    if (c.outcome == Outcome::Refused) {
      EXPECT_EQ(first.code, 5);
      EXPECT_TRUE(first.lines.empty()) << "it answered before leaving";
      EXPECT_NE(stderrText.find("the game is already running with the save in '" + dataDir.string() + "'"),
                std::string::npos) << stderrText;
      EXPECT_EQ(Snapshot(dataDir, true), before) << "the refused game touched the save";
      holder->CloseInput();
      EXPECT_EQ(holder->Wait(), 0);
      continue;
    }

    ASSERT_EQ(first.code, 0) << stderrText;
    ASSERT_GE(first.lines.size(), 3u);
    const std::vector<std::string> log(first.lines.begin(), first.lines.end() - 2);
    const std::string powerAtStart = first.lines[first.lines.size() - 2];
    const std::string powerPlayed = first.lines.back();
    std::vector<std::string> errors;
    for (const std::string& l : log)
      if (l.rfind("[error] ", 0) == 0 || l.rfind("[warning] ", 0) == 0) errors.push_back(l);
    EXPECT_EQ(powerAtStart, c.powerAtStart);
    ASSERT_NE(powerPlayed, "<absent>") << "no lift";
    EXPECT_GT(std::stoull(powerPlayed), powerAtStart == "<absent>" ? 0 : std::stoull(powerAtStart)) << "no lift";

    switch (c.outcome) {
      case Outcome::Kept:
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(log.front(), "[info] save store: " + db.string());
        break;
      case Outcome::MovedAside: {
        ASSERT_EQ(errors.size(), 1u);
        const std::string aside = db.string() + ".corrupt-20240310T064956Z";
        EXPECT_NE(errors[0].find("moved it to " + aside + " and started a fresh save"), std::string::npos) << errors[0];
        EXPECT_TRUE(ReadFile(aside) == dbBytes) << "the old bytes were not kept as they were";
        EXPECT_TRUE(ReadFile(aside + "-wal") == walBytes) << "the old WAL was not kept as it was";
        break;
      }
      case Outcome::Restored: {
        // A warning for the damaged backup passed over, then the one error line.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("the backup " + (dataDir / "backups" / "lifter-20240310T010000Z.db").string() +
                                 " cannot be used"),
                  std::string::npos)
            << errors[0];
        const std::string aside = db.string() + ".corrupt-20240310T064956Z";
        EXPECT_NE(errors[1].find("moved it to " + aside + " and restored the backup " +
                                 (dataDir / "backups" / "lifter-20240309T120000Z.db").string()),
                  std::string::npos)
            << errors[1];
        EXPECT_TRUE(ReadFile(aside) == dbBytes) << "the old bytes were not kept as they were";
        break;
      }
      case Outcome::Memory: {
        // A save that can still be read is played on a copy, and the log says that too.
        const bool copied = std::string(c.powerAtStart) != "<absent>";
        ASSERT_EQ(errors.size(), copied ? 2u : 1u) << "lines: " << errors.size();
        EXPECT_NE(errors[0].find("progress is kept in memory only and is lost when the game closes"), std::string::npos)
            << errors[0];
        if (copied) {
          EXPECT_NE(errors[1].find("playing on a copy of the save in '" + db.string() + "'"), std::string::npos)
              << errors[1];
        }
        // The save's files are as they were (the services' own files beside it may be new).
        EXPECT_EQ(Snapshot(dataDir, true), before) << "the game changed the save it could not keep";
        break;
      }
      case Outcome::Refused: break;
    }

    // The next launch: the play is kept, except on memory (which finds the save as it was).
    const Run second = Play(dataDir, "pref KEY_POWER\n", "case" + std::to_string(n) + "-again.log");
    EXPECT_EQ(second.code, 0);
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_EQ(second.lines[0], c.outcome == Outcome::Memory ? c.powerAtStart : powerPlayed);
  }
}

}  // namespace

#endif  // LIFTER_HAS_SQLITE
