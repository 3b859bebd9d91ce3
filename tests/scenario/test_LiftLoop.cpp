/*
 * Drives the lifting game through the harness and checks lift timing, idle lifting, selling,
 * growth and the first-launch setup. Tests act by commands such as taps, clicks and `Run`, then
 * read the result from the manager, the screen or the static `GameSave` store. `GameSave` and some
 * setters share one name: a call with an argument writes, one without reads. The waits are chosen
 * to fall between two timed events, so changing a lift time, cooldown or idle spell means
 * recomputing them.
 */
#include <gtest/gtest.h>

#include "core/GameSave.h"
#include "core/PlayerUI.h"
#include "engine/Log.h"
#include "support/GameHarness.h"

namespace {

class LiftLoopTest : public ::testing::Test {
 protected:
  // Finishes the setup first, because taps are dropped until then. The nonzero gain matters: with
  // a gain of 0 the checks of the form `n * gain` would pass without any lift.
  void SetUp() override {
    game.LaunchAndFinishFirstLaunch();
    liftSpeed = game.gm().UpgradeData().GetUpgrade(0)->LiftSpeed;
    gain = game.gm().GainPerLift();
    ASSERT_GT(gain, 0u);
    base = GameSave::PlayerPow();  // each test starts right after the setup, the gauge empty
  }
  // Unsigned difference, so it only makes sense while the power has not dropped below `base`; take
  // `base` again after anything that lowers it.
  uint64_t Gained() const { return GameSave::PlayerPow() - base; }
  GameHarness game;
  float liftSpeed = 0;
  uint64_t gain = 0;
  uint64_t base = 0;
};

TEST_F(LiftLoopTest, TapAddsTheGainHalfTheArmTimeLater) {
  ASSERT_FLOAT_EQ(liftSpeed, 1.0f);  // the timings below are those of the first level
  game.Cmd("tap");
  // 0.6 s lies past the right hand's 0.5 s block but before idle lifting starts at 0.75 s. The
  // first tap's gain has landed by then, so the new `base` leaves only the second tap to measure.
  game.Run(0.6);
  base = GameSave::PlayerPow();
  ASSERT_TRUE(game.home().CanLift());
  game.Cmd("tap");
  EXPECT_FALSE(game.home().CanLift());
  game.Run(0.17);  // arm time 0.375 s: the gain lands at 0.1875 s
  EXPECT_EQ(Gained(), 0u);
  game.Run(0.04);
  EXPECT_EQ(Gained(), gain);
  // The right hand stays blocked for 0.5 s.
  game.Run(0.22);  // t = 0.43
  EXPECT_FALSE(game.home().CanLift());
  game.Cmd("tap");  // no double hand: nothing
  // t = 0.68, still short of the 0.75 s idle spell, so an extra gain here could only come from the
  // blocked tap.
  game.Run(0.25);
  EXPECT_EQ(Gained(), gain);
  EXPECT_TRUE(game.home().CanLift());
}

TEST_F(LiftLoopTest, DoubleHandLiftsTheLeftHandAtOnceWithItsOwnCooldown) {
  game.Cmd("tap");
  game.Run(0.6);
  base = GameSave::PlayerPow();
  game.gm().doubleHand = true;
  game.Cmd("tap");
  game.Run(0.1);
  game.Cmd("tap");  // gauge still full: left hand, gain at once
  EXPECT_TRUE(game.gm().isLeftLift);
  EXPECT_EQ(Gained(), gain);
  EXPECT_TRUE(engine::Log::Contains("DOUBLE LIFT"));
  game.Run(0.1);
  game.Cmd("tap");  // inside the left hand's 0.25 s: nothing
  EXPECT_EQ(Gained(), 2 * gain);  // (the right hand's gain landed meanwhile)
  // t = 0.37: the left hand, used at 0.1, is free from 0.35, while the right one stays blocked
  // until 0.5. The next tap therefore goes left again and pays at once.
  game.Run(0.17);
  EXPECT_FALSE(game.gm().isLeftLift);
  game.Cmd("tap");  // gauge still full, left hand free again
  EXPECT_EQ(Gained(), 3 * gain);
}

TEST_F(LiftLoopTest, IdleAutoLiftStartsAfterTheIdleSpellAndRepeats) {
  game.Cmd("tap");
  EXPECT_EQ(game.Cmd("state Afk"), "0");
  base = GameSave::PlayerPow();
  game.Run(0.70);
  EXPECT_EQ(game.Cmd("state Afk"), "0");
  game.Run(0.10);  // 0.75 s after the tap
  EXPECT_EQ(game.Cmd("state Afk"), "1");
  // Gains: the tap's at 0.19 s, then auto-lifts started at 0.75, 2.25, 3.75 s (arm 0.75 s,
  // gain 0.375 s after each start).
  game.Run(3.2);  // t = 4.0
  EXPECT_EQ(Gained(), 3 * gain);
  game.Run(0.3);  // t = 4.3
  EXPECT_EQ(Gained(), 4 * gain);
  game.Cmd("tap");
  EXPECT_EQ(game.Cmd("state Afk"), "0");
  // 0.7 s after the new tap, just under the 0.75 s spell: a tap restarts the idle wait in full.
  game.Run(0.7);
  EXPECT_EQ(game.Cmd("state Afk"), "0");
}

TEST_F(LiftLoopTest, BoostsChangeTheLiftTime) {
  GameplayManager& gm = game.gm();
  game.Cmd("tap");
  const float next = gm.UpgradeData().GetUpgrade(1)->LiftSpeed;
  struct Case {
    bool autoClick;
    int superboots;
    bool afk;
    float expected;
  };
  // At a lift speed of 1, a tap's lift takes 0.5 s, an idle one 1 s and an auto-click one 0.25 s.
  // `superboots` takes the next level's speed times 0.2 instead, and the last row shows that it
  // overrides both other flags.
  const Case cases[] = {
      {false, 0, false, 0.5f * liftSpeed},         {false, 0, true, liftSpeed},
      {true, 0, false, 0.25f * liftSpeed},        {false, 1, false, 0.5f * 0.2f * next},
      {true, 1, true, 0.5f * 0.2f * next},
  };
  for (const Case& c : cases) {
    gm.autoClickBoots = c.autoClick;
    gm.superboots = c.superboots;
    gm.Afk = c.afk;
    EXPECT_FLOAT_EQ(gm.GetTimeLiftSpeed(), c.expected) << c.autoClick << c.superboots << c.afk;
    EXPECT_FLOAT_EQ(gm.GetTimeSlowClick(), 1.5f * c.expected);
  }
}

TEST_F(LiftLoopTest, SellingTurnsPowerIntoMoneyAndPausesInput) {
  struct Case {
    uint64_t power;
    int tutorialAfter;
  };
  // 14 and 15 sit either side of the power at which a sale moves the tutorial from 0 to 1.
  for (const Case c : {Case{14, 0}, Case{15, 1}}) {
    GameSave::Tutorial(0);
    game.Cmd("tap");  // stop idle lifting so the power stays put
    game.Run(2.5);
    GameSave::PlayerPow(c.power);
    const uint64_t money = GameSave::PlayerMoney();
    // Empties the recorded sounds, so that those read after the click belong to the sale.
    game.audio().Take();
    game.Cmd("click BtnSell");
    EXPECT_EQ(GameSave::PlayerMoney(), money + c.power);
    EXPECT_EQ(GameSave::PlayerPow(), 0u);
    EXPECT_EQ(GameSave::Tutorial(), c.tutorialAfter);
    // A sale leaves no power, which puts the scale back to 1 and the score to 5 times that.
    EXPECT_FLOAT_EQ(GameSave::Getscore(), 5.0f);
    EXPECT_EQ(game.Cmd("state mode"), "WAIT");
    bool coin = false;
    for (auto& call : game.audio().Take()) coin = coin || call.clip == "SFX_Sell";
    EXPECT_TRUE(coin);
    game.Run(1.0);
    game.Cmd("tap");  // dropped: the sale pauses input for about two seconds
    game.Run(0.5);
    EXPECT_EQ(GameSave::PlayerPow(), 0u);
    game.Run(0.7);
    EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
    EXPECT_NEAR(game.gm().ScaleObject->transform.localScale.x, 1.0f, 1e-4f);
  }
}

TEST_F(LiftLoopTest, SellingNothingDoesNothing) {
  game.Cmd("tap");
  game.Run(2.0);
  GameSave::PlayerPow(0);
  // A marker value: a sale that went through would overwrite it with 5.
  GameSave::Getscore(7.5f);
  game.audio().Take();
  game.Cmd("click BtnSell");
  EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
  EXPECT_FLOAT_EQ(GameSave::Getscore(), 7.5f);
  EXPECT_TRUE(game.audio().Take().empty());
}

TEST_F(LiftLoopTest, GrowthFollowsPowerAndWritesTheScore) {
  game.Cmd("tap");
  game.Run(2.0);
  GameSave::PlayerPow(1000);
  // A duration of 0 applies the size at once. Power 1000 gives scale 11, and the score is five
  // times the scale, 55.
  game.gm().CalculatorScale(0);
  EXPECT_NEAR(game.gm().scale, 11.0f, 1e-3f);
  EXPECT_NEAR(GameSave::Getscore(), 55.0f, 1e-3f);
  EXPECT_NEAR(GameSave::GetHighscore(), 55.0f, 1e-3f);
  EXPECT_FLOAT_EQ(game.app().scene()->skyMaterial->GetFloat("_Exposure"), 1.2f);
  EXPECT_NEAR(game.gm().ScaleObject->transform.localScale.x, 11.0f, 1e-3f);
  const float h = game.gm().player->itemHolder->transform.localScale.x;
  const float bound = game.gm().ListItem().GetItem(1)->scale;
  // The holder shrinks by the body's growth, here to 1/11, to offset it, but never below the
  // dumbbell's own `scale`.
  EXPECT_NEAR(h, std::max(1.0f / 11.0f, bound), 1e-5f);
  GameSave::PlayerPow(100001);
  game.gm().CalculatorScale(0.5f);
  EXPECT_FLOAT_EQ(game.app().scene()->skyMaterial->GetFloat("_Exposure"), 1.0f);
  game.Run(0.25);  // grows over half a second
  // Halfway through, the size must be strictly between start and target, which rules out a jump at
  // either end.
  const float mid = game.gm().ScaleObject->transform.localScale.x;
  EXPECT_GT(mid, 11.5f);
  EXPECT_LT(mid, 42.0f);
  game.Run(0.4);
  EXPECT_NEAR(game.gm().ScaleObject->transform.localScale.x, game.gm().scale, 1e-3f);
}

TEST(FirstLaunchTest, ClickingThroughTheSetupStartsNormalPlay) {
  GameHarness game;
  game.Launch();
  EXPECT_EQ(game.Cmd("state mode"), "WAIT");
  EXPECT_EQ(game.Cmd("visible FirstPanel"), "1");
  const std::string generated = game.Cmd("text Playername");
  // `rfind` with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(generated.rfind("Player_1", 0), 0u);
  EXPECT_EQ(game.Cmd("pref KEY_NAME"), generated);
  game.Cmd("tap");  // dropped while waiting for the setup
  game.Run(1.0);
  EXPECT_EQ(game.Cmd("pref KEY_POWER"), "<absent>");

  game.Cmd("click Gender2");
  EXPECT_EQ(game.Cmd("pref KEY_SEX"), "1");
  // Outer spaces, a two-byte UTF-8 letter and excess length: the save must keep all of it
  // untrimmed and uncut. The space after `\xAB` also ends the hex escape, which would otherwise
  // swallow following hex digits.
  const std::string typed = "  Zo\xC3\xAB the Mighty, a name far longer than any label could ever show  ";
  game.Cmd("type Playername " + typed);
  game.Cmd("click StartGameBtn");
  EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
  EXPECT_EQ(game.Cmd("visible FirstPanel"), "0");
  EXPECT_EQ(game.Cmd("pref KEY_NAME"), typed);
  EXPECT_EQ(game.Cmd("pref KEY_ITEM"), "1");
  EXPECT_EQ(game.Cmd("pref KEY_SCORE"), "5");
  EXPECT_EQ(game.Cmd("pref KEY_HIGHSCORE"), "5");
  EXPECT_EQ(game.Cmd("pref KEY_MAX_ITEM"), "<absent>");
  ASSERT_TRUE(game.gm().player);
  EXPECT_EQ(game.gm().ItemHolder->childCount(), 1u);  // the first dumbbell in hand
  game.Run(0.6);
  game.Cmd("tap");
  game.Run(0.3);
  EXPECT_GT(GameSave::PlayerPow(), 0u);
}

TEST(FirstLaunchTest, AReturningPlayerResumesWithTheStoredDumbbell) {
  {
    // The inner scope ends the first session before the second harness opens the same store;
    // `false` keeps what was saved.
    GameHarness first;
    first.LaunchAndFinishFirstLaunch();
    GameSave::GetItemCarry(3);
  }
  GameHarness again(/*freshStore=*/false);
  again.Launch();
  EXPECT_EQ(again.Cmd("state mode"), "NORMAL");
  EXPECT_EQ(again.Cmd("visible FirstPanel"), "0");
  EXPECT_EQ(again.Cmd("state ItemCarry"), "3");
}

TEST(FirstLaunchTest, ACarriedDumbbellMissingFromTheListFallsBackToTheFirst) {
  {
    GameHarness first;
    first.LaunchAndFinishFirstLaunch();
    // An id that the dumbbell list does not hold.
    GameSave::GetItemCarry(999);
  }
  GameHarness again(false);
  again.Launch();
  EXPECT_EQ(again.Cmd("state ItemCarry"), "1");
  EXPECT_EQ(again.Cmd("pref KEY_ITEM"), "999");  // the save is left as it was
  again.Run(0.6);
  again.Cmd("tap");
  again.Run(0.3);
  EXPECT_GT(GameSave::PlayerPow(), 0u);
}

}  // namespace
