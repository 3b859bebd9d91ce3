// The native save's safety nets: the copies taken at each launch (which ones are kept), a
// damaged save replaced by the newest copy that is sound, and a whole-save replacement that
// lands in one step even when it fails or the game is killed in the middle of it.
#ifdef LIFTER_HAS_SQLITE

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/GameSave.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SqlitePrefsBackend.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using engine::PrefValue;
using engine::SaveStore;
using engine::SqlitePrefsBackend;

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Garbage(std::size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = char(rng());
  return out;
}

class SaveBackupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/lifter-backups-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    engine::Log::SetEcho(false);
    engine::Log::Take();
    At("2024-03-10T06:49:56");
  }
  void TearDown() override {
    Prefs::Use(nullptr);
    engine::Clock::UseSystem();
    engine::Log::SetEcho(true);
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir_, ec);
  }
  static void At(const char* utc) {
    int64_t micros = 0;
    ASSERT_TRUE(engine::Clock::ParseLocal(utc, &micros));
    engine::Clock::SetFixed(micros, 0);
  }
  // One launch of the game on the folder: open, play a value, close.
  void Launch(uint64_t power) {
    ASSERT_EQ(SaveStore::Open(dir_.string()), (dir_ / "lifter.db").string());
    GameSave::GetItemCarry(1);
    GameSave::PlayerPow(power);
    Prefs::Use(nullptr);  // closes the file, as a quit does
  }
  std::vector<std::string> BackupNames() const {
    std::vector<std::string> out;
    for (const std::string& p : SqlitePrefsBackend::Backups((dir_ / "backups").string()))
      out.push_back(fs::path(p).filename().string());
    return out;
  }
  std::vector<engine::LogLine> Problems() {
    std::vector<engine::LogLine> out;
    for (engine::LogLine& l : engine::Log::Take())
      if (l.level != engine::LogLevel::Info) out.push_back(std::move(l));
    return out;
  }

  fs::path dir_;
};

TEST_F(SaveBackupsTest, KeepsTheLastThreeLaunchesAndTheLastThreeDays) {
  // A new player's empty save is not copied.
  ASSERT_EQ(SaveStore::Open(dir_.string()), (dir_ / "lifter.db").string());
  EXPECT_TRUE(BackupNames().empty());
  GameSave::GetItemCarry(1);
  Prefs::Use(nullptr);

  // Five days, two launches on each (the second at the same second as the first).
  const char* days[] = {"2024-03-10", "2024-03-11", "2024-03-12", "2024-03-13", "2024-03-14"};
  uint64_t power = 0;
  for (const char* day : days) {
    At((std::string(day) + "T08:00:00").c_str());
    Launch(++power);
    Launch(++power);
  }
  EXPECT_EQ(BackupNames(), (std::vector<std::string>{
                               "lifter-20240314T080000Z-2.db",
                               "lifter-20240314T080000Z.db",
                               "lifter-day-20240314T080000Z.db",
                               "lifter-20240313T080000Z-2.db",
                               "lifter-day-20240313T080000Z.db",
                               "lifter-day-20240312T080000Z.db",
                           }));
  // Each copy is the save as that launch found it: the one of the last launch holds what the
  // launch before it played.
  {
    std::string why;
    auto copy = SqlitePrefsBackend::Open((dir_ / "backups" / "lifter-20240314T080000Z-2.db").string(), &why);
    ASSERT_TRUE(copy) << why;
    EXPECT_EQ(std::get<std::string>(copy->LoadAll().at("KEY_POWER")), "9");
    auto day = SqlitePrefsBackend::Open((dir_ / "backups" / "lifter-day-20240312T080000Z.db").string(), &why);
    ASSERT_TRUE(day) << why;
    EXPECT_EQ(std::get<std::string>(day->LoadAll().at("KEY_POWER")), "4");
  }
  // More launches within the same second: the newest copies are kept, never an older name
  // taken again.
  for (int i = 0; i < 3; ++i) Launch(++power);
  const std::vector<std::string> names = BackupNames();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"lifter-20240314T080000Z-5.db", "lifter-20240314T080000Z-4.db",
                                      "lifter-20240314T080000Z-3.db"}));
  // Nothing half-written or left over beside them.
  for (const auto& e : fs::directory_iterator(dir_ / "backups"))
    EXPECT_EQ(e.path().extension(), ".db") << e.path();
  EXPECT_TRUE(Problems().empty());
}

TEST_F(SaveBackupsTest, ADamagedSaveIsRestoredFromTheNewestSoundBackup) {
  Launch(111);
  At("2024-03-11T09:00:00");
  Launch(222);  // its launch copy holds 111
  At("2024-03-12T10:00:00");
  Launch(333);  // its launch copy holds 222
  // The newest copies (the third launch's, and the day's taken with it) are damaged too; the
  // ones before them are sound.
  const std::vector<std::string> backups = SqlitePrefsBackend::Backups((dir_ / "backups").string());
  ASSERT_EQ(backups.size(), 4u);
  ASSERT_EQ(fs::path(backups[0]).filename(), "lifter-20240312T100000Z.db");
  ASSERT_EQ(fs::path(backups[1]).filename(), "lifter-day-20240312T100000Z.db");
  for (int i = 0; i < 2; ++i) {
    std::string bytes = ReadFile(backups[i]);
    WriteFile(backups[i], bytes.substr(0, 100) + Garbage(bytes.size() - 100, 7));
  }
  const std::string garbage = Garbage(20000, 1);
  WriteFile(dir_ / "lifter.db", garbage);
  engine::Log::Take();

  At("2024-03-13T11:00:00");
  ASSERT_EQ(SaveStore::Open(dir_.string()), (dir_ / "lifter.db").string());
  EXPECT_EQ(GameSave::PlayerPow(), 111u) << "the copy taken at the second launch";
  EXPECT_EQ(GameSave::GetItemCarry(), 1);
  const std::vector<engine::LogLine> problems = Problems();
  ASSERT_EQ(problems.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(problems[i].level, engine::LogLevel::Warning);
    EXPECT_NE(problems[i].text.find("the backup " + backups[i] + " cannot be used"), std::string::npos) << problems[i].text;
  }
  EXPECT_EQ(problems[2].level, engine::LogLevel::Error);
  const std::string aside = (dir_ / "lifter.db.corrupt-20240313T110000Z").string();
  EXPECT_NE(problems[2].text.find("moved it to " + aside + " and restored the backup " +
                                  (dir_ / "backups" / "lifter-20240311T090000Z.db").string()),
            std::string::npos)
      << problems[2].text;
  EXPECT_EQ(ReadFile(aside), garbage) << "the damaged save is kept byte for byte";

  // Play goes on on the restored save, and survives the next launch.
  GameSave::PlayerPow(444);
  Prefs::Use(nullptr);
  ASSERT_EQ(SaveStore::Open(dir_.string()), (dir_ / "lifter.db").string());
  EXPECT_EQ(GameSave::PlayerPow(), 444u);
  EXPECT_TRUE(Problems().empty());
}

TEST_F(SaveBackupsTest, WithoutASoundBackupADamagedSaveStartsFresh) {
  Launch(111);
  for (const std::string& b : SqlitePrefsBackend::Backups((dir_ / "backups").string())) WriteFile(b, "not a database");
  WriteFile(dir_ / "lifter.db", Garbage(20000, 2));
  engine::Log::Take();
  ASSERT_EQ(SaveStore::Open(dir_.string()), (dir_ / "lifter.db").string());
  EXPECT_FALSE(Prefs::HasKey("KEY_POWER"));
  const std::vector<engine::LogLine> problems = Problems();
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.back().text.find("and started a fresh save"), std::string::npos) << problems.back().text;
}

// ReplaceAll on a store on disk: what is there after it, after a failure inside its
// transaction, and after a kill just before its commit.
class ReplaceAllTest : public SaveBackupsTest {
 protected:
  void OldSave() {
    ASSERT_EQ(SaveStore::Open(dir_.string()), (dir_ / "lifter.db").string());
    Prefs::SetString("KEY_POWER", "100");
    Prefs::SetString("KEY_NAME", "Old");
    Prefs::SetInt("KEY_TUT", 3);
    Prefs::Flush();
  }
  const std::map<std::string, PrefValue> kNew = {
      {"KEY_POWER", std::string("999")}, {"KEY_ITEM", int32_t(4)}, {"KEY_SCORE", 12.5f}};
  const std::map<std::string, PrefValue> kOld = {
      {"KEY_POWER", std::string("100")}, {"KEY_NAME", std::string("Old")}, {"KEY_TUT", int32_t(3)}};
  std::map<std::string, PrefValue> Reopened() {
    Prefs::Use(nullptr);
    std::string why;
    auto b = SqlitePrefsBackend::Open((dir_ / "lifter.db").string(), &why);
    EXPECT_TRUE(b) << why;
    return b ? b->LoadAll() : std::map<std::string, PrefValue>{};
  }
};

TEST_F(ReplaceAllTest, TheNewSaveReplacesEveryKeyAndIsOnDisk) {
  OldSave();
  std::string why;
  ASSERT_TRUE(Prefs::ReplaceAll(kNew, &why)) << why;
  EXPECT_EQ(Prefs::All(), kNew);
  EXPECT_EQ(Reopened(), kNew);
}

TEST_F(ReplaceAllTest, AFailureHalfWayLeavesTheOldSaveOnDiskAndInMemory) {
  OldSave();
  // Another connection makes the second new row fail, after the old rows are deleted and the
  // first new one is written.
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ / "lifter.db").c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h, "CREATE TRIGGER boom BEFORE INSERT ON prefs WHEN NEW.key = 'KEY_POWER' "
                            "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(h);
  std::string why;
  EXPECT_FALSE(Prefs::ReplaceAll(kNew, &why));
  EXPECT_NE(why.find("disk trouble"), std::string::npos) << why;
  EXPECT_EQ(Prefs::All(), kOld);
  ASSERT_EQ(sqlite3_open((dir_ / "lifter.db").c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h, "DROP TRIGGER boom", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(h);
  // The store still works after it.
  Prefs::SetInt("KEY_TUT", 2);
  Prefs::Flush();
  std::map<std::string, PrefValue> expected = kOld;
  expected["KEY_TUT"] = int32_t(2);
  EXPECT_EQ(Reopened(), expected);
}

TEST_F(ReplaceAllTest, AKillJustBeforeItsCommitLeavesTheOldSave) {
  OldSave();
  SaveStore::OpenMemory();  // closes the save and lets go of the folder for the child
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SaveStore::Open(dir_.string());
    Prefs::KillAfterWrites(0);  // at the next commit: the replacement's, its rows all written
    std::string why;
    Prefs::ReplaceAll(kNew, &why);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  EXPECT_EQ(Reopened(), kOld);
}

}  // namespace

#endif  // LIFTER_HAS_SQLITE
