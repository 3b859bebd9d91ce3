// Boosts bought with rewarded ads, played through the real scene: the offers and their late
// no-thanks button, the 30-second boosts and their countdowns, a duel join ending them, super
// sell, super lift and the figure's super boots. Ads close through the driver's `ad` command,
// the ad facade's own result path.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Messenger.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/PlayerUI.h"
#include "engine/Template.h"
#include "services/FakeBackendPlatform.h"
#include "support/GameHarness.h"

namespace {

// Base of the boost tests: a launched game with a fake backend that records analytics events.
// Tests start a boost through a click or a direct call, answer the ad with the driver, then read
// state, visibility, sounds and the save.
class BoostScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = std::make_shared<FakeBackendPlatform>();
    BackendPlatform::Use(backend);  // analytics events show which placement was asked for
    // The preferences go in before Launch, so the game starts with 9 as the best dumbbell; the
    // super lift tests count on that number.
    for (const char* p : {"KEY_ITEM int 1", "KEY_MAX_ITEM int 9"}) game.Cmd(std::string("setpref ") + p);
    game.Launch();
    game.Run(1);
    // Reading the sounds also empties the list. The result is dropped here so that later checks,
    // which compare the whole list, don't see sounds from the launch.
    game.Cmd("sounds");
  }
  // The backend is installed through a static call and would otherwise stay in use after this
  // fixture is gone.
  void TearDown() override { BackendPlatform::Use(nullptr); }

  // Analytics events sent since the last call.
  std::vector<std::string> Events() {
    // The names are copied out before the clear, which is what limits the next call to newer
    // events.
    std::vector<std::string> out = backend->EventNames();
    backend->events.clear();
    return out;
  }
  // True only if the placement was requested exactly once since the last read, so a doubled
  // request fails like a missing one. The call uses up the events: asking twice about one click
  // gives false the second time.
  bool Asked(const std::string& placement) {
    const std::vector<std::string> e = Events();
    return std::count(e.begin(), e.end(), "show_rewarded_ads_" + placement) == 1;
  }
  std::string Visible(const std::string& name) { return game.Cmd("visible " + name); }
  int RewardCount() { return GameSave::SessionRewardCount(); }

  std::shared_ptr<FakeBackendPlatform> backend;
  GameHarness game;
};

// ---- The three offered boosts ---------------------------------------------------------------

struct OfferedBoost {
  const char* label;
  // A pointer to member, so one test body can open any of the three popups with
  // (game.home().*b.open)().
  void (PanelHome::*open)();
  const char* popup;      // the offer popup
  const char* take;       // its offer button
  const char* decline;    // its no-thanks button
  const char* homeButton;
  const char* countdown;  // the text; its parent is the display
  // The suffix that Asked() appends to "show_rewarded_ads_".
  const char* placement;
  const char* flag;       // state field
  // Text, because it is compared with the reply of the driver's state command. For doubleGain the
  // field is a factor, 2 while running and 1 at rest, not a 1/0 flag.
  const char* on;         // the flag's active value
  const char* off;
};

// The labels become part of the gtest names, so a new row needs a unique one made of letters and
// digits.
const OfferedBoost kOffered[] = {
    {"AutoClick", &PanelHome::ShowPopupAutoclick, "AutoClickPopup", "AutoClickPop", "noThankAutoClick", "AutoclickBoots",
     "AutoclickCoolDown", "BootsAutoClick", "autoClickBoots", "1", "0"},
    {"DoubleGain", &PanelHome::ShowPopupDoubleGain, "DoubleGainPopup", "DoubleGainPop", "noThankDoubleGain",
     "DoubleGainBtn", "TimeoutDoubleGain", "BootsDoubleEarn", "doubleGain", "2", "1"},
    {"DoubleHand", &PanelHome::ShowPopupDoubleHand, "DoubleHandPopup", "DoubleHandPop", "noThankDoubleHand",
     "DoubleHandBtn", "TimeoutDoubleHand", "BootsDoubleLift", "doubleHand", "1", "0"},
};

// gtest finds this overload by argument type and prints the label in failure messages instead of
// the bytes of the struct.
void PrintTo(const OfferedBoost& b, std::ostream* os) { *os << b.label; }

class OfferedBoostScenario : public BoostScenario, public ::testing::WithParamInterface<OfferedBoost> {
 protected:
  std::string Flag() { return game.Cmd(std::string("state ") + GetParam().flag); }
  // The display's name is the countdown text's name plus "Display": AutoclickCoolDown gives
  // AutoclickCoolDownDisplay.
  std::string Display() { return Visible(std::string(GetParam().countdown) + "Display"); }
};

TEST_P(OfferedBoostScenario, TheOfferRevealsNoThanksLateAndDecliningGrantsNothing) {
  const OfferedBoost& b = GetParam();
  (game.home().*b.open)();
  EXPECT_EQ(Visible(b.popup), "1");
  EXPECT_EQ(Visible(b.decline), "0");
  // 1.9 s and then 0.15 s more bracket the 2 s delay from both sides: still hidden at 1.9 s, shown
  // by 2.05 s.
  game.Run(1.9);
  EXPECT_EQ(Visible(b.decline), "0");
  game.Run(0.15);
  EXPECT_EQ(Visible(b.decline), "1");

  // Opened again: the button hides again for another 2 s.
  (game.home().*b.open)();
  EXPECT_EQ(Visible(b.decline), "0");
  game.Run(1.9);
  EXPECT_EQ(Visible(b.decline), "0");
  game.Run(0.15);
  game.Cmd(std::string("click ") + b.decline);
  EXPECT_EQ(Visible(b.popup), "0");
  // The list was last emptied in SetUp, so this also checks that opening the offer twice made no
  // sound.
  EXPECT_EQ(game.Cmd("sounds"), "SFX_Lose");
  EXPECT_EQ(Flag(), b.off);
  EXPECT_EQ(RewardCount(), 0);
}

TEST_P(OfferedBoostScenario, ARewardRunsThirtySecondsAndASecondOneDoesNotExtendIt) {
  const OfferedBoost& b = GetParam();
  (game.home().*b.open)();
  game.Cmd(std::string("click ") + b.take);
  // Stops the test if no ad was requested, since the reward sent below would then have nothing to
  // answer.
  ASSERT_TRUE(Asked(b.placement));
  EXPECT_EQ(Visible(b.popup), "1") << "the popup waits for the ad";
  game.Cmd("ad reward");
  EXPECT_EQ(Flag(), b.on);
  EXPECT_EQ(Visible(b.popup), "0");
  EXPECT_EQ(Visible(b.homeButton), "0");
  EXPECT_EQ(Display(), "1");
  EXPECT_EQ(game.Cmd(std::string("text ") + b.countdown), "30");
  EXPECT_EQ(RewardCount(), 1);
  EXPECT_EQ(game.Cmd("sounds"), "SFX_win");

  // 30 - 10.5 leaves 19.5 s, and the text shows the whole seconds, 19.
  game.Run(10.5);
  EXPECT_EQ(game.Cmd(std::string("text ") + b.countdown), "19");
  // The same boost again while it runs: the reward is spent.
  (game.home().*b.open)();
  game.Cmd(std::string("click ") + b.take);
  game.Cmd("ad reward");
  EXPECT_EQ(Visible(b.popup), "0") << "the popup closes";
  EXPECT_EQ(RewardCount(), 2) << "the reward is counted";
  EXPECT_EQ(game.Cmd("sounds"), "") << "nothing starts";

  // The two runs bracket the first reward's end: 10.5 + 19.3 = 29.8 s is still on, 30.1 s is off.
  // Had the second reward restarted the countdown, the boost would last until about 40.5 s.
  game.Run(19.3);  // 29.8 s since the first reward
  EXPECT_EQ(Flag(), b.on);
  EXPECT_EQ(Display(), "1");
  game.Run(0.3);
  EXPECT_EQ(Flag(), b.off) << "the countdown was not extended";
  EXPECT_EQ(Display(), "0");
  EXPECT_EQ(Visible(b.homeButton), "1");
}

TEST_P(OfferedBoostScenario, AClosedAdGrantsNothingAndTheOfferStays) {
  const OfferedBoost& b = GetParam();
  (game.home().*b.open)();
  game.Cmd(std::string("click ") + b.take);
  game.Cmd("ad skip");
  // Gives the game a frame to react to the closed ad before checking that nothing changed.
  game.Frames(1);
  EXPECT_EQ(Flag(), b.off);
  EXPECT_EQ(Visible(b.popup), "1");
  EXPECT_EQ(RewardCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Boosts, OfferedBoostScenario, ::testing::ValuesIn(kOffered),
                         [](const ::testing::TestParamInfo<OfferedBoost>& i) { return std::string(i.param.label); });

// ---- Double hand, duels and super boots -----------------------------------------------------

TEST_F(BoostScenario, DoubleHandPutsADumbbellInTheLeftHandUntilItEnds) {
  engine::Object* leftHand = game.gm().player->itemHolder2.get();
  ASSERT_NE(leftHand, nullptr);
  ASSERT_EQ(leftHand->childCount(), 0u);
  // Calls the reward handler directly, so this test needs no popup and no ad. The dumbbell is seen
  // as a child of the hand's holder object.
  game.home().OnBootsDoubleHand(true);
  EXPECT_EQ(leftHand->childCount(), 1u);
  game.Run(30.2);
  game.Frames(1);  // destroyed objects go at the end of a frame
  EXPECT_EQ(leftHand->childCount(), 0u);
  EXPECT_EQ(game.Cmd("state doubleHand"), "0");
}

TEST_F(BoostScenario, DoubleHandOnADuelScreenGoesToTheDuelFigure) {
  // A duel figure as the duel screens make it, and input paused for the duel.
  engine::Object* made = engine::Templates::Get("Prefab")(*game.app().scene(), game.gm().ScaleObjectPVP.get());
  ASSERT_NE(made, nullptr);
  game.gm().playerPvp = made->GetComponent<PlayerUI>();
  // With the duel figure set and the mode at WAIT, the dumbbell must go to playerPvp, and the
  // normal figure's left hand must stay empty.
  game.gm().mode = GameplayManager::Mode::WAIT;
  game.home().OnBootsDoubleHand(true);
  EXPECT_EQ(game.gm().playerPvp->itemHolder2->childCount(), 1u);
  EXPECT_EQ(game.gm().player->itemHolder2->childCount(), 0u);
  // The mode is still WAIT here, so this also shows that the countdown runs on while input is
  // paused.
  game.Run(30.2);
  game.Frames(1);
  EXPECT_EQ(game.gm().playerPvp->itemHolder2->childCount(), 0u);
  EXPECT_EQ(game.Cmd("state doubleHand"), "0");
}

TEST_F(BoostScenario, JoiningADuelEndsEveryRunningBoostBeforeTheDuel) {
  game.home().OnBootsAutoClick(true);
  game.home().OnBootsDoubleGain(true);
  game.home().OnBootsDoubleHand(true);
  // SuperBoots is a coroutine, so it has to be started through StartCoroutine, unlike the three
  // handlers above.
  game.home().StartCoroutine(game.home().SuperBoots());
  game.Run(10);  // 20 s left on each
  ASSERT_EQ(game.Cmd("state doubleGain"), "2");

  // Only the flag is set; the game has to notice it while frames run. The boosts had 20 s left, so
  // anything found off below was ended by the join and not by its own countdown.
  game.gm().JoinPVP = true;  // the duel search screen's Fight
  game.Frames(2);
  for (const char* f : {"autoClickBoots", "doubleHand", "superboots"}) EXPECT_EQ(game.Cmd(std::string("state ") + f), "0") << f;
  EXPECT_EQ(game.Cmd("state doubleGain"), "1");
  EXPECT_EQ(Visible("DoubleGainBtn"), "1");
  for (const char* d : {"AutoclickCoolDownDisplay", "TimeoutDoubleGainDisplay", "TimeoutDoubleHandDisplay",
                        "SuperClickTimeDisplay"})
    EXPECT_EQ(Visible(d), "0") << d;
  EXPECT_EQ(game.gm().player->itemHolder2->childCount(), 0u);
}

TEST_F(BoostScenario, TheFiguresSuperBootsButtonAsksForItsAdAndStartsTheBoost) {
  Messenger::Broadcast(GameConstant::SUPERBOOTS);  // the ad pacing's offer
  ASSERT_EQ(Visible("SuperClick"), "1");
  // Drops the events sent so far, so that the check below sees only what the click causes.
  Events();
  game.Cmd("click SuperClick");
  EXPECT_TRUE(Asked("SuperBoots"));
  game.Cmd("ad reward");
  EXPECT_EQ(Visible("SuperClick"), "0");
  EXPECT_EQ(game.Cmd("state superboots"), "1");
  EXPECT_EQ(Visible("SuperClickTimeDisplay"), "1");
  EXPECT_EQ(game.Cmd("text SuperClickTime"), "30");
  EXPECT_EQ(RewardCount(), 0) << "super boots is not counted";
  game.Run(30.2);
  EXPECT_EQ(game.Cmd("state superboots"), "0");
  EXPECT_EQ(Visible("SuperClickTimeDisplay"), "0");
}

// ---- Super sell -----------------------------------------------------------------------------

TEST_F(BoostScenario, SuperSellPaysFiveTimesTheWholeMultipleWithoutTheTutorial) {
  game.Cmd("setpref KEY_MONEY_MULTY float 1.9");
  GameSave::PlayerPow(100);
  GameSave::PlayerMoney(7);
  game.home().ShowOffSuperSell();
  ASSERT_EQ(Visible("Btn5Sell"), "1");
  game.Cmd("click Btn5Sell");
  EXPECT_TRUE(Asked("Sell5x"));
  // Empties the sound list after the click, so the check below sees only the sound of the reward.
  game.Cmd("sounds");
  game.Cmd("ad reward");
  // The 7 already owned is kept: 7 + 100 x 1 x 5 = 507. Using the full 1.9 would give 957.
  EXPECT_EQ(GameSave::PlayerMoney(), 507u) << "100 x 1 (the whole part of 1.9) x 5";
  EXPECT_EQ(GameSave::PlayerPow(), 0u);
  EXPECT_EQ(GameSave::Getscore(), 5.0f);
  EXPECT_EQ(GameSave::Tutorial(), 0) << "no tutorial step";
  EXPECT_EQ(game.Cmd("sounds"), "SFX_win");
  EXPECT_EQ(Visible("Btn5Sell"), "0");
  EXPECT_EQ(RewardCount(), 0);
  EXPECT_EQ(game.Cmd("state mode"), "WAIT") << "the sale animation pauses input";
  game.Run(2.1);
  EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
}

TEST_F(BoostScenario, SuperSellWithoutPowerSpendsTheButtonAndAClosedAdKeepsIt) {
  GameSave::PlayerPow(50);
  game.home().ShowOffSuperSell();
  game.Cmd("click Btn5Sell");
  // A closed ad sells nothing: both the button and the 50 power stay, so the player can try again.
  game.Cmd("ad skip");
  EXPECT_EQ(Visible("Btn5Sell"), "1");
  EXPECT_EQ(GameSave::PlayerPow(), 50u);

  // With no power the reward still uses up the button, but there is no sale: no money, no sound
  // and no switch to WAIT.
  GameSave::PlayerPow(0);
  game.Cmd("sounds");
  game.Cmd("click Btn5Sell");
  game.Cmd("ad reward");
  EXPECT_EQ(Visible("Btn5Sell"), "0");
  EXPECT_EQ(GameSave::PlayerMoney(), 0u);
  EXPECT_EQ(game.Cmd("sounds"), "");
  EXPECT_EQ(game.Cmd("state mode"), "NORMAL");
}

// ---- Super lift -----------------------------------------------------------------------------

struct SuperLiftCase {
  const char* label;
  int offered;              // SuperLiftId
  // Written to the save between the click and the reward, so the reward has to be judged by the
  // values at that moment and not by those at the time of the offer.
  int bestAtReward, carriedAtReward;
  int bestAfter, carriedAfter;
};

void PrintTo(const SuperLiftCase& c, std::ostream* os) { *os << c.label; }

class SuperLiftScenario : public BoostScenario, public ::testing::WithParamInterface<SuperLiftCase> {};

// The offer is granted only if it is in the list and above the current best; then it becomes both
// best and carried. Offer 11 against best 9 gives 11 and 11, while against best 12 nothing
// changes.
TEST_P(SuperLiftScenario, TheRewardNeverLowersTheBestDumbbell) {
  const SuperLiftCase& c = GetParam();
  // The lost duel's offer, as the duel screens prepare it.
  game.home().SuperLiftId = c.offered;
  game.app().scene()->Find("SuperLiftPopup")->SetActive(true);
  game.Cmd("click SuperLiftPop");
  EXPECT_TRUE(Asked("GetSuperLift"));
  // Meanwhile the player may have bought on.
  GameSave::GetMaxItemCarry(c.bestAtReward);
  GameSave::GetItemCarry(c.carriedAtReward);
  game.Cmd("ad reward");
  EXPECT_EQ(GameSave::GetMaxItemCarry(), c.bestAfter);
  EXPECT_EQ(GameSave::GetItemCarry(), c.carriedAfter);
  // The running game must agree with the save on the carried dumbbell.
  EXPECT_EQ(game.Cmd("state ItemCarry"), std::to_string(c.carriedAfter));
  EXPECT_EQ(Visible("SuperLiftPopup"), "0");
  // The reward is counted in every case, even when it changes no dumbbell.
  EXPECT_EQ(RewardCount(), 1);
}

// BoughtUpToTheOffer covers equality: with the best already at 11, the carried 7 is left alone and
// not switched to 11. NotInTheList offers 999, which is above the best and still grants nothing.
INSTANTIATE_TEST_SUITE_P(
    Offers, SuperLiftScenario,
    ::testing::Values(SuperLiftCase{"TwoAboveTheBest", 11, 9, 4, 11, 11},
                      SuperLiftCase{"BoughtPastTheOffer", 11, 12, 12, 12, 12},
                      SuperLiftCase{"BoughtUpToTheOffer", 11, 11, 7, 11, 7},
                      SuperLiftCase{"NotInTheList", 999, 9, 4, 9, 4}),
    [](const ::testing::TestParamInfo<SuperLiftCase>& i) { return std::string(i.param.label); });

TEST_F(BoostScenario, SuperLiftDeclinedOrClosedGrantsNothing) {
  game.home().SuperLiftId = 11;
  game.app().scene()->Find("SuperLiftPopup")->SetActive(true);
  game.Cmd("click SuperLiftPop");
  // Skipping leaves the popup open, which the decline click below depends on.
  game.Cmd("ad skip");
  EXPECT_EQ(Visible("SuperLiftPopup"), "1") << "a closed ad leaves the offer";
  game.Cmd("sounds");
  game.Cmd("click noThankSuperLift");
  EXPECT_EQ(Visible("SuperLiftPopup"), "0");
  EXPECT_EQ(game.Cmd("sounds"), "SFX_Lose");
  // Still the 9 that SetUp stored, after both the closed ad and the decline.
  EXPECT_EQ(GameSave::GetMaxItemCarry(), 9);
  EXPECT_EQ(RewardCount(), 0);
}

}  // namespace
