// A returning player's stored values, odd ones included, as the home screen and the lifts read
// them: the card, the right hand and the left hand must agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "support/GameHarness.h"

namespace {

struct SaveCase {
  const char* label;
  std::vector<std::string> prefs;  // setpref arguments, before launch
};

class ReturningSave : public ::testing::TestWithParam<SaveCase> {
 protected:
  void Launch() {
    for (const std::string& p : GetParam().prefs) game.Cmd("setpref " + p);
    game.Launch();
  }
  GameHarness game;
};

TEST_P(ReturningSave, TheCardAndBothHandsGainTheSame) {
  Launch();
  const uint64_t gain = game.gm().GainPerLift();
  ASSERT_GT(gain, 0u);
  EXPECT_EQ(game.Cmd("text NowItemPowPerLift"), GameConstant::ConvertIntToString(gain));

  game.gm().doubleHand = true;  // as the double-hand boost grants it
  game.gm().LeftItem();
  game.Run(1);
  while (!game.home().CanLift()) game.Frames(1);
  const uint64_t before = GameSave::PlayerPow();
  game.Cmd("tap");  // right hand
  game.Frames(2);
  game.Cmd("tap");  // gauge running: left hand
  game.Run(0.3);
  EXPECT_EQ(GameSave::PlayerPow() - before, 2 * gain);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ReturningSave,
    ::testing::Values(SaveCase{"KnownDumbbell", {"KEY_ITEM int 2", "KEY_MAX_ITEM int 2"}},
                      SaveCase{"UnknownDumbbell", {"KEY_ITEM int 999"}},
                      SaveCase{"EarnLevelPastTheTable", {"KEY_ITEM int 1", "KEY_EARN_UPGRADE int 999"}},
                      SaveCase{"NegativeEarnLevel", {"KEY_ITEM int 1", "KEY_EARN_UPGRADE int -3"}}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.label); });

TEST(ReturningSaveCard, BuyHintShowsAtLaunchWhenTheNextDumbbellIsAffordable) {
  GameHarness game;
  for (const char* p : {"KEY_ITEM int 1", "KEY_TUT int 1", "KEY_MONEY string 100000000"}) game.Cmd(std::string("setpref ") + p);
  game.Launch();
  EXPECT_EQ(game.Cmd("visible Tutorial2"), "1");
}

TEST(ReturningSaveCard, ABestDumbbellIdAtTheTopOfTheIntRangeShowsNoNextCard) {
  GameHarness game;
  for (const char* p : {"KEY_ITEM int 1", "KEY_MAX_ITEM int 2147483647"}) game.Cmd(std::string("setpref ") + p);
  game.Launch();
  EXPECT_EQ(game.Cmd("visible NextItem"), "0");
}

}  // namespace
