// A sale on a real save file, with the game killed at each point between its disk writes: the
// save afterwards holds the whole sale or none of it, never the power both kept and paid out.
#ifdef LIFTER_HAS_SQLITE

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameSave.h"
#include "core/GameSaveKey.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/store/SqlitePrefsBackend.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

constexpr uint64_t kPower = 1000;
constexpr uint64_t kMoney = 50;

// Exit codes of a child that was not killed.
constexpr int kSoldToTheEnd = 0;
constexpr int kNotAsPrepared = 2;
constexpr int kNoSale = 3;

bool UseSave(const fs::path& db) {
  std::string why;
  auto backend = engine::SqlitePrefsBackend::Open(db.string(), &why);
  if (!backend) return false;
  Prefs::Use(std::move(backend));
  return true;
}

// The game in this (forked) process: launch a returning player, sell, with the store set to
// die once `writesBeforeKill` more commits have reached the disk (the kill strikes on the
// writer thread, wherever the game's thread is then). Never returns.
[[noreturn]] void SellInChild(const fs::path& db, int writesBeforeKill) {
  if (!UseSave(db)) _exit(kNotAsPrepared);
  {
    GameHarness game(false);
    game.Launch();
    GameSave::PlayerPow(kPower);  // the launch may have lifted or grown the player meanwhile
    if (GameSave::PlayerMoney() != kMoney || GameSave::Tutorial() != 0) _exit(kNotAsPrepared);
    Prefs::KillAfterWrites(writesBeforeKill);
    game.Cmd("click BtnSell");
    Prefs::Flush();  // the writer thread commits the sale now, while the kill is armed
    Prefs::KillAfterWrites(-1);
    if (GameSave::PlayerPow() != 0) _exit(kNoSale);
  }
  _exit(kSoldToTheEnd);
}

class SaleSurvivesAKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/lifter-sale-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    db_ = dir_ / "lifter.db";
    engine::Log::SetEcho(false);
  }
  void TearDown() override {
    Prefs::Use(nullptr);
    engine::Log::SetEcho(true);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A returning player at the first tutorial step, with power to sell.
  void Prepare() {
    Prefs::Use(nullptr);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path(), ec);
    ASSERT_TRUE(UseSave(db_));
    Prefs::SetInt(GameSaveKey::KEY_ITEM, 1);
    Prefs::SetString(GameSaveKey::KEY_NAME, "Ann");
    Prefs::SetString(GameSaveKey::KEY_POWER, std::to_string(kPower));
    Prefs::SetString(GameSaveKey::KEY_MONEY, std::to_string(kMoney));
    Prefs::SetInt(GameSaveKey::KEY_TUT, 0);
    Prefs::Save();
    Prefs::Use(nullptr);  // closed before the fork: a child must not inherit an open connection
  }

  fs::path dir_;
  fs::path db_;
};

TEST_F(SaleSurvivesAKillTest, TheSaveHoldsTheWholeSaleOrNoneOfIt) {
  bool sawUnsold = false, sawSold = false;
  // Killed before the first commit, after the first, ...: a sale never needs more than four.
  for (int writes = 0; writes <= 4; ++writes) {
    SCOPED_TRACE("killed after " + std::to_string(writes) + " writes");
    Prepare();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) SellInChild(db_, writes);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == kSoldToTheEnd)) << "status " << status;

    ASSERT_TRUE(UseSave(db_));
    const uint64_t power = GameSave::PlayerPow();
    const uint64_t money = GameSave::PlayerMoney();
    const int tutorial = GameSave::Tutorial();
    const bool unsold = power == kPower && money == kMoney && tutorial == 0;
    const bool sold = power == 0 && money == kMoney + kPower && tutorial == 1;
    EXPECT_TRUE(unsold || sold) << "power " << power << ", money " << money << ", tutorial step " << tutorial;
    sawUnsold = sawUnsold || unsold;
    sawSold = sawSold || sold;
  }
  EXPECT_TRUE(sawUnsold) << "no kill came before the sale's commit";
  EXPECT_TRUE(sawSold) << "no run kept the sale";
}

}  // namespace

#endif  // LIFTER_HAS_SQLITE
