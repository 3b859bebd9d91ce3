// The duel engine in the real scene: the opponent's levels and dumbbell drawn around the
// player's, the opponent's bouts, its lifts only counting in a duel, the name list and its
// fallback, and tables too small for a duel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/GameContent.h"
#include "core/GameData.h"
#include "core/GameSave.h"
#include "core/ListItem.h"
#include "core/PlayerUI.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;

namespace {

class DuelEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored before Launch, so the game starts up with these values already in place.
    for (const char* p : {"KEY_ITEM int 5", "KEY_MAX_ITEM int 5"}) game.Cmd(std::string("setpref ") + p);
    game.Launch();
    game.Frames(2);
  }
  GameplayManager& gm() { return game.gm(); }
  GameHarness game;
};

// How often each value came up over `draws` opponents, `pick` reading the drawn value.
std::map<int, int> Draws(GameHarness& game, int draws, int GameplayManager::*pick) {
  GameplayManager& gm = game.gm();
  std::map<int, int> seen;
  for (int i = 0; i < draws; ++i) {
    gm.RandomEnemy();
    // A pointer to member lets one loop count whichever drawn field the caller names.
    ++seen[gm.*pick];
    game.Frames(1);  // the replaced opponent is freed
  }
  return seen;
}

TEST_F(DuelEngineTest, OpponentLevelsAndDumbbellFallBelowThePlayersByUpToTwoWithEqualChances) {
  const int levels = int(gm().UpgradeData().ListUpgrade.size());
  const int items = int(gm().ListItem().listItem.size());
  // Six is the least that fits the cases: level 5 is the sixth entry, and dumbbell 5 must not be
  // the last one, which opponents never get.
  ASSERT_GE(levels, 6);
  ASSERT_GE(items, 6);
  constexpr int kDraws = 600;
  struct Case {
    const char* label;
    int player;  // the stored level or best dumbbell
    int GameplayManager::*pick;
    std::map<int, double> share;  // value -> expected share of the draws
  };
  // The opponent gets the player's value less 0, 1 or 2, held to the permitted range. From 5 that
  // gives 5, 4 and 3 equally often. From level 0 everything ends at 0, and dumbbell 1 stays 1.
  const Case cases[] = {
      {"lift level 0", 0, &GameplayManager::upgradeSpeedLevel, {{0, 1.0}}},
      {"lift level 5", 5, &GameplayManager::upgradeSpeedLevel, {{3, 1 / 3.0}, {4, 1 / 3.0}, {5, 1 / 3.0}}},
      {"earn level 0", 0, &GameplayManager::upgradeEarnLevel, {{0, 1.0}}},
      {"earn level 5", 5, &GameplayManager::upgradeEarnLevel, {{3, 1 / 3.0}, {4, 1 / 3.0}, {5, 1 / 3.0}}},
      {"best dumbbell 1", 1, &GameplayManager::itemId, {{1, 1.0}}},
      {"best dumbbell 5", 5, &GameplayManager::itemId, {{3, 1 / 3.0}, {4, 1 / 3.0}, {5, 1 / 3.0}}},
      // The last dumbbell is never an opponent's: N - 1 takes two chances in three.
      {"best dumbbell N", items, &GameplayManager::itemId, {{items - 2, 1 / 3.0}, {items - 1, 2 / 3.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // All three saved values are set for each row, the two not under test to their lowest, so
    // nothing carries over from the row before. Called with an argument, GetMaxItemCarry stores
    // it.
    GameSave::PlayerLiftSpeedUpgrade(c.pick == &GameplayManager::upgradeSpeedLevel ? c.player : 0);
    GameSave::PlayerEarnUpgrade(c.pick == &GameplayManager::upgradeEarnLevel ? c.player : 0);
    GameSave::GetMaxItemCarry(c.pick == &GameplayManager::itemId ? c.player : 1);
    const std::map<int, int> seen = Draws(game, kDraws, c.pick);
    // Together with the lookup below, this rules out values that are not in the table.
    ASSERT_EQ(seen.size(), c.share.size());
    for (const auto& [value, share] : c.share) {
      ASSERT_TRUE(seen.count(value)) << value;
      // 60 is more than four standard deviations of a third of 600 draws.
      EXPECT_NEAR(seen.at(value), share * kDraws, 60.0) << value;
    }
  }
}

TEST_F(DuelEngineTest, TheSameSeedReplaysTheSameOpponent) {
  GameSave::PlayerLiftSpeedUpgrade(5);
  GameSave::PlayerEarnUpgrade(5);
  GameSave::GetMaxItemCarry(9);
  auto draw = [&] {
    // Seeded inside the lambda, so both draws start from the same point of the random sequence
    // whatever the frames between them used up.
    engine::Random::Seed(1234);
    gm().RandomEnemy();
    return std::vector<std::string>{std::to_string(gm().upgradeSpeedLevel), std::to_string(gm().upgradeEarnLevel),
                                    std::to_string(gm().itemId), gm().enemyName, gm().enemyCountry,
                                    gm().playerPVPEnemy->object()->name};
  };
  const std::vector<std::string> first = draw();
  game.Frames(3);
  EXPECT_EQ(draw(), first);
}

// The opponent's lifting alone, with a lift period so long that each bout holds exactly one
// lift: the lifts count the bouts.
TEST_F(DuelEngineTest, TheOpponentLiftsInOneBoutPerFiveSecondsOfTheDuel) {
  struct Case {
    int pvpTime;
    uint64_t bouts;
  };
  // The duel length is changed on a copy, because the loaded data is reached through a pointer to
  // const.
  const ::GameData* shipped = gm().gameData;
  GameData data = *shipped;
  gm().gameData = &data;
  // The bouts are the whole fives in the duel's length: 30 and 32 seconds both give 6, and 4
  // seconds give none.
  for (const Case c : {Case{30, 6}, Case{32, 6}, Case{4, 0}}) {
    SCOPED_TRACE(c.pvpTime);
    data.PVPTime = c.pvpTime;
    gm().mode = GameplayManager::Mode::PVP;
    gm().powPvpEnemy = 0;
    // Interval 0.4 x 20 = 8 s or 0.75 x 20 = 15 s, past the 5-second bout clock either way.
    gm().StartCoroutine(gm().StartAILift(20.0f, 1.0f, 1));
    // Six bouts at the slower 15 s, plus a second to spare.
    game.Run(6 * 15.0 + 1.0);
    EXPECT_EQ(gm().powPvpEnemy, c.bouts);
    // Long enough for two more lifts at the slower pace, had the lifting gone on.
    game.Run(30);
    EXPECT_EQ(gm().powPvpEnemy, c.bouts) << "the lifting ended after its bouts";
  }
  // data ends with this function while the game lives on in the fixture, so the pointer has to go
  // back first.
  gm().gameData = shipped;
}

TEST_F(DuelEngineTest, TheOpponentWaitsWhileTheDuelIsPreparedAndMultipliesBeforeTruncating) {
  gm().mode = GameplayManager::Mode::WAIT;
  gm().powPvpEnemy = 0;
  // Cutting the factor 1.5 to 1 before multiplying would give 3 a lift instead.
  gm().StartCoroutine(gm().StartAILift(1.0f, 1.5f, 3));  // 4.5 a lift, truncated to 4
  game.Run(3);
  EXPECT_EQ(gm().powPvpEnemy, 0u);
  gm().mode = GameplayManager::Mode::PVP;
  game.Run(0.45);
  // A multiple of 4 shows the amount of each lift, and the next check rules out zero, which would
  // pass this one as well.
  EXPECT_EQ(gm().powPvpEnemy % 4, 0u);
  EXPECT_GE(gm().powPvpEnemy, 4u);
  EXPECT_TRUE(engine::Log::Contains("START AI LIFT"));
}

TEST_F(DuelEngineTest, AnOpponentLiftOutsideTheDuelAddsNothing) {
  for (GameplayManager::Mode m : {GameplayManager::Mode::WAIT, GameplayManager::Mode::NORMAL}) {
    gm().mode = m;
    // Starts at 7 and not 0, so that a reset would be noticed as well as an addition.
    gm().powPvpEnemy = 7;
    gm().EnemyLift(5);
    EXPECT_EQ(gm().powPvpEnemy, 7u);
  }
  gm().mode = GameplayManager::Mode::PVP;
  gm().EnemyLift(5);
  EXPECT_EQ(gm().powPvpEnemy, 12u);
}

TEST_F(DuelEngineTest, BothFiguresStandOnStageTheOpponentRebuiltThePlayersKept) {
  game.Cmd("click PVPBtn");
  PlayerUI* mine = gm().playerPvp.get();
  PlayerUI* rival = gm().playerPVPEnemy.get();
  ASSERT_TRUE(mine && rival);
  // Unlike the raw pointer, the reference can still be tested after the figure is freed.
  const engine::Ref<PlayerUI> firstRival(rival);
  EXPECT_FALSE(gm().ScaleObject->activeSelf());
  EXPECT_TRUE(gm().ScaleObjectPVP->activeSelf());
  EXPECT_TRUE(gm().ScaleObjectEnemy->activeSelf());
  EXPECT_EQ(gm().TargetPVP.get(), mine->targetPvp.get());
  // Two apart at scale 1.
  EXPECT_FLOAT_EQ(gm().ScaleObjectEnemy->transform.localPosition.x - gm().ScaleObjectPVP->transform.localPosition.x,
                  2.0f);
  // One child each means that one dumbbell is held and no earlier one was left in the hand.
  EXPECT_EQ(mine->itemHolder->childCount(), 1);
  EXPECT_EQ(rival->itemHolder->childCount(), 1);
  game.Cmd("click BackBtn3");
  EXPECT_TRUE(gm().ScaleObject->activeSelf());
  EXPECT_FALSE(gm().ScaleObjectPVP->activeSelf());
  game.Frames(2);
  game.Cmd("click PVPBtn");
  // The same address as before: the player's figure is reused on the second visit, not built
  // again.
  EXPECT_EQ(gm().playerPvp.get(), mine);
  EXPECT_NE(gm().playerPVPEnemy.get(), nullptr);
  // The replaced opponent is freed with the next frame, so the reference is tested after it.
  game.Frames(1);
  EXPECT_FALSE(firstRival) << "the previous opponent is gone";
}

// ---- Names ----------------------------------------------------------------------------------

class DuelNamesTest : public DuelEngineTest {
 protected:
  // The base launches the game with the shipped files first. Only then does the resource root move
  // to an empty directory, so the name list is the one thing read from there.
  void SetUp() override {
    DuelEngineTest::SetUp();
    shipped_ = engine::Resources::Root();
    // mkdtemp writes the final name over the X characters, so it needs a writable array and not a
    // literal.
    char pattern[] = "/tmp/lifter-names-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    engine::Resources::SetRoot(dir_);
  }
  void TearDown() override {
    // The root goes back before the directory is deleted. The error_code form of remove_all keeps
    // a failed clean-up from throwing.
    engine::Resources::SetRoot(shipped_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Write(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game reads it.
    std::ofstream(fs::path(dir_) / GameContent::PLAYER_NAME_FILE, std::ios::binary | std::ios::trunc) << text;
  }
  std::string shipped_, dir_;
};

TEST_F(DuelNamesTest, NamesSplitAtLineFeedsAndCommasAnEmptyOrMissingListFallsBackToOneName) {
  Write("Ann,Bob\nCid\n");
  gm().GetPlayerName();
  // The final line feed leaves an empty fourth part, which is kept as long as the list holds some
  // real name.
  EXPECT_EQ(gm().lsNameTemplate, (std::vector<std::string>{"Ann", "Bob", "Cid", ""}));
  EXPECT_TRUE(engine::Log::Contains("=== Done GetPlayerName();"));

  // An empty file, one with separators alone, and no file at all, marked by the null. The list
  // type is spelled out because literals and nullptr do not deduce to one type.
  for (const char* text : std::initializer_list<const char*>{"", "\n,\n", nullptr}) {
    SCOPED_TRACE(text ? text : "(missing)");
    if (text)
      Write(text);
    else
      fs::remove(fs::path(dir_) / GameContent::PLAYER_NAME_FILE);
    // Without this the message from the previous row would satisfy the check below.
    engine::Log::Clear();
    gm().GetPlayerName();
    ASSERT_EQ(gm().lsNameTemplate.size(), 1u);
    EXPECT_FALSE(gm().lsNameTemplate[0].empty());
    EXPECT_TRUE(engine::Log::Contains("holds no names"));
    gm().RandomEnemy();
    // With a single name in the list the random pick has no other choice.
    EXPECT_EQ(gm().enemyName, gm().lsNameTemplate[0]);
  }
}

// ---- Tables too small -----------------------------------------------------------------------

TEST_F(DuelEngineTest, ADuelCannotBeEnteredWithTablesTooSmallForTheOpponent) {
  // Opponents never get the last dumbbell, so a table of one leaves nothing to give them.
  ListItem one = gm().ListItem();
  one.listItem.resize(1);
  UpgradeData none = gm().UpgradeData();
  none.ListUpgrade.clear();
  struct Case {
    const char* label;
    const ListItem* items;
    const UpgradeData* upgrades;
  };
  // Kept for the end of the test, as the two reduced tables are locals and the game outlives them.
  const ListItem* items = gm().listItem;
  const UpgradeData* upgrades = gm().upgradeData;
  for (const Case& c : {Case{"one dumbbell", &one, upgrades}, Case{"no upgrade level", items, &none}}) {
    SCOPED_TRACE(c.label);
    gm().listItem = c.items;
    gm().upgradeData = c.upgrades;
    engine::Log::Clear();
    game.Cmd("click PVPBtn");
    // Leaves time for a delayed entry into the duel to show before the state is checked.
    game.Run(2);
    EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
    EXPECT_EQ(game.Cmd("visible findPanel"), "0");
    EXPECT_TRUE(gm().ScaleObject->activeSelf());
    EXPECT_TRUE(engine::Log::Contains("no duel"));
  }
  gm().listItem = items;
  gm().upgradeData = upgrades;
}

}  // namespace
