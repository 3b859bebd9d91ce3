// Read-outs, the tutorial hints they drive, the sell pulse and the dumbbell cards.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "home/PanelHomeFixture.h"

namespace {

class PanelHomeReadoutTest : public PanelHomeFixture {
 protected:
  // The stored state is set before any Launch, so the screen starts on it. A test that needs
  // another state overwrites it between SetUp and Launch.
  void SetUp() override {
    PanelHomeFixture::SetUp();
    StoreReturningPlayer();  // best owned 1: the next dumbbell costs 100
  }
};

// Both conditions must hold: at least 15 power and tutorial step 0. The cases take the power just
// below and at the limit, then the later steps, where even 1000 power shows nothing.
TEST_F(PanelHomeReadoutTest, SellHintFromFifteenPowerAtTheFirstStep) {
  struct Case {
    uint64_t power;
    int step;
    bool hint;
  } const cases[] = {{14, 0, false}, {15, 0, true}, {15, 1, false}, {1000, 2, false}};
  for (const Case& c : cases) {
    // Each case gets a fresh fixture on top of the one gtest already made, and gtest tears down
    // once more after the last case. SetUp and TearDown must therefore both bear being run twice
    // in a row.
    SetUp();
    GameSave::Tutorial(c.step);
    Launch();
    // Set after Launch, so the text and the hint must follow from the change and not from the
    // start-up refresh.
    GameSave::PlayerPow(c.power);
    EXPECT_EQ(home->Power->text, GameConstant::ConvertIntToString(c.power));
    EXPECT_EQ(Shown(home->Tutorial1), c.hint) << c.power << " power, step " << c.step;
    TearDown();
  }
}

TEST_F(PanelHomeReadoutTest, BuyHintWhenMoneyReachesThePriceAtStepOne) {
  struct Case {
    uint64_t money;
    int step;
    bool hint;
  } const cases[] = {{99, 1, false}, {100, 1, true}, {100, 0, false}, {500, 2, false}};
  for (const Case& c : cases) {
    SetUp();
    GameSave::Tutorial(c.step);
    Launch();
    // The cases are built around a price of 100, so a different price ends the test here rather
    // than failing the hint checks misleadingly.
    ASSERT_EQ(home->Cost, 100u);
    GameSave::PlayerMoney(c.money);
    EXPECT_EQ(home->Money->text, GameConstant::ConvertIntToString(c.money));
    EXPECT_EQ(Shown(home->Tutorial2), c.hint) << c.money << " money, step " << c.step;
    TearDown();
  }
}

// The pulse says "selling now pays for the next dumbbell, which money alone does not".
// At start-up the money read-out runs before the next dumbbell is priced.
TEST_F(PanelHomeReadoutTest, NoBuyHintAtStartUpBeforeThePriceIsKnown) {
  GameSave::Tutorial(1);
  // 40 is below the real price of 100 but above a price still at 0, so a comparison made too early
  // would show the hint.
  GameSave::PlayerMoney(40);
  Launch();
  EXPECT_FALSE(Shown(home->Tutorial2));
  GameSave::PlayerMoney(100);
  EXPECT_TRUE(Shown(home->Tutorial2));
}

// The pulse needs money below the price and money plus power at or above it: 80 + 20 reaches 100
// and pulses, 70 + 20 stops at 90, and 100 pays without selling.
TEST_F(PanelHomeReadoutTest, SellButtonPulsesOnlyWhenSellingWouldPayForTheNextDumbbell) {
  // With money at kMax - 10 and power 20, a plain 64-bit sum wraps round to 9 and would seem far
  // below the price, so the check has to compare without that sum.
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  struct Case {
    uint64_t money, power, price;
    bool pulse;
  } const cases[] = {
      {90, 20, 100, true},   {100, 20, 100, false}, {70, 20, 100, false}, {80, 20, 100, true},
      {0, 0, 0, false},      // before any price is known
      {kMax - 10, 20, kMax, true},  // money + power would wrap past 2^64
  };
  for (const Case& c : cases) {
    SetUp();
    Launch();
    // Overwrites the price Launch worked out; the money and power changes below are then judged
    // against it.
    home->Cost = c.price;
    GameSave::PlayerMoney(c.money);
    GameSave::PlayerPow(c.power);
    EXPECT_EQ(Pulsing(), c.pulse) << c.money << " + " << c.power << " vs " << c.price;
    TearDown();
  }
}

TEST_F(PanelHomeReadoutTest, PulseShrinksToNinetyPercentAndBackAndNeverDoubles) {
  Launch();
  GameSave::PlayerMoney(90);
  GameSave::PlayerPow(20);
  ASSERT_TRUE(Pulsing());
  Run(0.5);
  // More power while pulsing: still one pulse, not a second one from the half-shrunk scale.
  GameSave::PlayerPow(25);
  GameSave::PlayerPow(30);
  // This counts the tweens of the whole scene, so the pulse has to be the only one running.
  EXPECT_EQ(scene->tweens().Count(), 1u);
  float smallest = 1, largest = 0;
  // Sampling after every frame finds both ends of the swing; the tolerance of 0.005 covers a
  // turning point that falls between two frames.
  for (int i = 0; i < 4 * 60; ++i) {
    Frames(1);
    smallest = std::min(smallest, SellButton()->transform.localScale.x);
    largest = std::max(largest, SellButton()->transform.localScale.x);
  }
  EXPECT_NEAR(smallest, 0.9f, 0.005f);
  EXPECT_NEAR(largest, 1.0f, 0.005f);
  EXPECT_EQ(SellButton()->transform.localScale.x, SellButton()->transform.localScale.y);

  // Money alone now pays: the button stops at its normal scale.
  Run(0.4);
  // Makes sure the button is caught while shrunk. At full size the last check would pass without
  // anything having been restored.
  ASSERT_LT(SellButton()->transform.localScale.x, 0.999f);
  GameSave::PlayerMoney(100);
  GameSave::PlayerPow(31);
  EXPECT_FALSE(Pulsing());
  EXPECT_EQ(SellButton()->transform.localScale, glm::vec3(1.0f));
}

// The bonus is cut to its whole part before it multiplies, not rounded: 1.9 counts as 1 and 2.7 as
// 2, so Steel's 400 is 200 x 2.
TEST_F(PanelHomeReadoutTest, CurrentCardShowsTheGainWithTheWholeEarnBonus) {
  struct Case {
    int carried, earnLevel;
    const char* name;
    const char* gain;
  } const cases[] = {
      {1, 0, "Bar", "50"},    // 50 x 1.9 shows 50, not 95
      {1, 1, "Bar", "100"},   // 50 x 2.7 shows 100
      {3, 1, "Steel", "400"},
  };
  for (const Case& c : cases) {
    SetUp();
    StoreReturningPlayer(c.carried, 3);
    GameSave::PlayerEarnUpgrade(c.earnLevel);
    Launch();
    EXPECT_EQ(home->NowItemName->text, c.name);
    EXPECT_EQ(home->NowItemImg->sprite, "item_" + std::to_string(c.carried));
    EXPECT_EQ(home->NowItemPowPerLift->text, c.gain) << c.name << " at earn level " << c.earnLevel;
    TearDown();
  }
}

TEST_F(PanelHomeReadoutTest, NextCardFollowsTheBestOwnedDumbbellAndHidesAfterTheLast) {
  Launch();
  EXPECT_EQ(home->BuyId, 2);
  EXPECT_EQ(home->Cost, 100u);
  EXPECT_EQ(home->NextItemName->text, "Iron");
  EXPECT_EQ(home->NextItemImg->sprite, "item_2");
  EXPECT_EQ(home->NextItemPowPerLift->text, "80");
  EXPECT_EQ(home->NextItemCost->text, GameConstant::ConvertIntToString(100));

  // Called with an argument, these Get functions store the value. The best dumbbell goes first,
  // because the refresh set off by the carried one reads it to choose the next card.
  GameSave::GetMaxItemCarry(2);
  GameSave::GetItemCarry(2);  // ITEM_CHANGE
  EXPECT_EQ(home->BuyId, 3);
  EXPECT_EQ(home->Cost, 500u);
  EXPECT_EQ(home->NowItemName->text, "Iron");
  EXPECT_TRUE(Shown(home->NextItem));

  GameSave::GetMaxItemCarry(3);
  GameSave::GetItemCarry(3);
  EXPECT_FALSE(Shown(home->NextItem));
  EXPECT_EQ(home->BuyId, 3) << "the last price is kept for the sell pulse";
  EXPECT_EQ(home->Cost, 500u);
}

TEST_F(PanelHomeReadoutTest, FirstLaunchLeavesTheCurrentCardAsBuilt) {
  // Only the carried dumbbell is reset. The best owned stays 1 from SetUp, which is why the next
  // one is still priced at 100.
  GameSave::GetItemCarry(0);
  Launch();
  EXPECT_EQ(home->NowItemName->text, "Dumbbell");
  EXPECT_EQ(home->Cost, 100u) << "the next dumbbell is priced from the start";
}

}  // namespace
