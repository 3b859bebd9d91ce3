// The ad pacing in the real scene: the boost offer at most once a minute of real time, the idle
// interstitial after 45 s of idling (scaled time), the two super offers every 135 s and apart,
// the unlocks by the best dumbbell, and what holds or restarts each clock (normal play only,
// the settings pausing game time, a rewarded request, a purchase's own offer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Messenger.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "engine/Time.h"
#include "services/FakeBackendPlatform.h"
#include "services/ads/AdsTimerManager.h"
#include "support/GameHarness.h"

namespace {

constexpr const char* kOfferPopups[] = {"AutoClickPopup", "DoubleGainPopup", "DoubleHandPopup"};

class AdPacingScenario : public ::testing::Test {
 protected:
  void TearDown() override {
    if (superBootsListener_) Messenger::RemoveListener(GameConstant::SUPERBOOTS, superBootsListener_);
    BackendPlatform::Use(nullptr);
  }

  // A returning player whose best dumbbell is `best`; the first frame has run.
  void LaunchWithBest(int best) {
    game.Cmd("setpref KEY_ITEM int 1");
    game.Cmd("setpref KEY_MAX_ITEM int " + std::to_string(best));
    game.Launch();
    superBootsListener_ = Messenger::AddListener(GameConstant::SUPERBOOTS, [this] { superBoots.push_back(Now()); });
  }

  static float Now() { return float(engine::Time::realtimeSinceStartup()); }
  AdsTimerManager& pacing() { return *AdsTimerManager::Instance(); }
  bool Shown(const std::string& name) { return game.Cmd("visible " + name) == "1"; }
  bool AnyOffer() {
    for (const char* p : kOfferPopups)
      if (Shown(p)) return true;
    return false;
  }
  void HideOffers() {
    for (const char* p : kOfferPopups) game.app().scene()->Find(p)->SetActive(false);
  }
  // Runs until `seconds` of real time have passed since the offer clock was last set.
  void RunToOfferClock(double seconds) { game.Run(seconds - (Now() - pacing()._lastReward)); }
  // Frames until the idle auto-lift runs (at most 10 s).
  void RunUntilIdle() {
    for (int i = 0; i < 600 && game.Cmd("state Afk") != "1"; ++i) game.Frames(1);
    ASSERT_EQ(game.Cmd("state Afk"), "1");
  }
  int Interstitials() { return GameSave::SessionInternCount(); }

  GameHarness game;
  std::vector<float> superBoots;  // real times of the "SUPERBOOTS" broadcasts

 private:
  Messenger::ListenerId superBootsListener_ = 0;
};

// ---- Boost offer -----------------------------------------------------------------------------

TEST_F(AdPacingScenario, TheBoostOfferComesOnlyAfterMoreThanAMinuteAndAMinuteAfterTheLast) {
  LaunchWithBest(4);  // only auto-click is drawn
  RunToOfferClock(59.9);
  EXPECT_FALSE(Shown("AutoClickPopup"));
  game.Run(0.1);  // 60.0 s: the rule is "more than a minute"
  game.Frames(1);
  EXPECT_TRUE(Shown("AutoClickPopup"));

  // Ignored or declined: the next one is due a minute after this one popped up.
  HideOffers();
  RunToOfferClock(59.9);
  EXPECT_FALSE(AnyOffer());
  game.Run(0.15);
  EXPECT_TRUE(Shown("AutoClickPopup"));
}

TEST_F(AdPacingScenario, ARunningBoostIsNotOfferedAndTheDrawComesAgainEveryFrame) {
  LaunchWithBest(10);  // all three in the draw
  game.gm().autoClickBoots = true;
  game.gm().doubleGain = 2;
  game.gm().doubleHand = true;
  game.Run(75);
  EXPECT_FALSE(AnyOffer());
  EXPECT_GT(Now() - pacing()._lastReward, 60.0f) << "nothing shown, the clock is left alone";

  // One boost ends: its offer comes within frames, as soon as the draw picks it.
  game.gm().doubleHand = false;
  game.Frames(120);
  EXPECT_TRUE(Shown("DoubleHandPopup"));
  EXPECT_FALSE(Shown("AutoClickPopup"));
  EXPECT_FALSE(Shown("DoubleGainPopup"));
}

TEST_F(AdPacingScenario, OutsideNormalPlayNoOfferButTheIdleInterstitialStillFollowsIdling) {
  LaunchWithBest(15);
  for (GameplayManager::Mode mode : {GameplayManager::Mode::PVP, GameplayManager::Mode::WAIT}) {
    SCOPED_TRACE(int(mode));
    HideOffers();
    game.home().Btn5Sell->object()->SetActive(false);
    const std::size_t boots = superBoots.size();
    const int shownBefore = Interstitials();
    game.gm().mode = mode;
    game.gm().Afk = true;  // the duel's own lifting is not the point here
    game.Run(160);  // past both super clocks, however far apart they are
    EXPECT_FALSE(AnyOffer());
    EXPECT_FALSE(Shown("Btn5Sell"));
    EXPECT_EQ(superBoots.size(), boots);
    EXPECT_GE(Interstitials(), shownBefore + 3) << "one per 45 s of idling";

    // Back to normal play: what came due meanwhile fires on the first normal frame.
    game.gm().mode = GameplayManager::Mode::NORMAL;
    game.Frames(1);
    EXPECT_EQ(superBoots.size(), boots + 1);
    EXPECT_TRUE(Shown("Btn5Sell"));
  }
}

TEST_F(AdPacingScenario, ARewardedRequestAnywherePostponesTheOfferByAFullMinute) {
  LaunchWithBest(4);
  game.Run(40);
  game.Cmd("click AutoclickBoots");  // the home button asks for its ad
  EXPECT_NEAR(pacing()._lastReward, Now(), 0.02f);
  game.Run(59.8);
  EXPECT_FALSE(AnyOffer());
  game.Run(0.3);
  EXPECT_TRUE(Shown("AutoClickPopup"));
}

TEST_F(AdPacingScenario, AnOfferOpenedByAPurchaseRestartsTheMinute) {
  LaunchWithBest(5);
  GameSave::PlayerMoney(UINT64_MAX / 2);
  game.Frames(1);
  game.Run(40);
  game.Cmd("click NextItemBtnBuyEnough");  // the 6th dumbbell: the double-gain offer opens
  ASSERT_TRUE(Shown("DoubleGainPopup"));
  EXPECT_NEAR(pacing()._lastReward, Now(), 0.02f);
  HideOffers();
  game.Run(59.8);
  EXPECT_FALSE(AnyOffer());
  game.Run(0.3);
  EXPECT_TRUE(Shown("AutoClickPopup"));
}

// ---- Unlocks ---------------------------------------------------------------------------------

struct Unlock {
  int best;
  bool offers, interstitial, super;
};

class AdPacingUnlocks : public AdPacingScenario, public ::testing::WithParamInterface<Unlock> {};

TEST_P(AdPacingUnlocks, EachRuleStartsWithItsDumbbell) {
  const Unlock u = GetParam();
  LaunchWithBest(u.best);
  game.Run(140);
  EXPECT_EQ(AnyOffer(), u.offers);
  EXPECT_EQ(Interstitials() > 0, u.interstitial);
  EXPECT_EQ(!superBoots.empty(), u.super);
  EXPECT_EQ(Shown("Btn5Sell"), u.super);
}

INSTANTIATE_TEST_SUITE_P(BestDumbbell, AdPacingUnlocks,
                         ::testing::Values(Unlock{2, false, false, false}, Unlock{3, false, true, false},
                                           Unlock{4, true, true, false}, Unlock{14, true, true, false},
                                           Unlock{15, true, true, true}),
                         [](const auto& info) { return "Best" + std::to_string(info.param.best); });

// ---- Idle interstitial -----------------------------------------------------------------------

TEST_F(AdPacingScenario, TheInterstitialComesAfterFortyFiveSecondsOfIdlingCountedAndLoggedEvenUnloaded) {
  auto backend = std::make_shared<FakeBackendPlatform>();
  BackendPlatform::Use(backend);
  LaunchWithBest(3);
  RunUntilIdle();
  backend->events.clear();
  game.Run(44.9);
  EXPECT_EQ(Interstitials(), 0);
  game.Run(0.15);
  EXPECT_EQ(Interstitials(), 1) << "no ad network is installed here: counted all the same";
  EXPECT_EQ(backend->EventNames(), std::vector<std::string>{"show_interstitial_ads_AfkIntern"});
  EXPECT_NEAR(pacing().timeAfk, 45.0f, 0.1f);
  game.Run(44.7);
  EXPECT_EQ(Interstitials(), 1);
  game.Run(0.4);
  EXPECT_EQ(Interstitials(), 2);
}

struct Comeback {
  float leftWhenTapping;
  float nextAfter;  // seconds of idling again until the interstitial
};

class AdPacingComeback : public AdPacingScenario, public ::testing::WithParamInterface<Comeback> {};

TEST_P(AdPacingComeback, PlayingPullsTheCountdownDownToFiveSecondsAndNoLower) {
  const Comeback c = GetParam();
  LaunchWithBest(3);
  RunUntilIdle();
  game.Run(45 - c.leftWhenTapping);
  ASSERT_EQ(Interstitials(), 0);
  game.Cmd("tap");
  game.Frames(2);
  ASSERT_EQ(game.Cmd("state Afk"), "0");
  RunUntilIdle();
  game.Run(c.nextAfter - 0.1);
  EXPECT_EQ(Interstitials(), 0);
  game.Run(0.2);
  EXPECT_EQ(Interstitials(), 1);
}

INSTANTIATE_TEST_SUITE_P(LeftOnTheCountdown, AdPacingComeback, ::testing::Values(Comeback{3, 5}, Comeback{30, 30}),
                         [](const auto& info) { return "Left" + std::to_string(int(info.param.leftWhenTapping)); });

TEST_F(AdPacingScenario, WhileTheSettingsPauseTheGameTheIdleCountdownStandsStill) {
  LaunchWithBest(3);
  RunUntilIdle();
  game.Run(40);
  game.Cmd("click ConfigBtn");
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  const float left = pacing().timeAfk;
  game.Run(30);
  EXPECT_EQ(pacing().timeAfk, left);
  EXPECT_EQ(Interstitials(), 0);
  game.Cmd("click configPanel/CloseBtn");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  game.Run(left - 0.1f);
  EXPECT_EQ(Interstitials(), 0);
  game.Run(0.2);
  EXPECT_EQ(Interstitials(), 1);
}

// ---- Super offers ----------------------------------------------------------------------------

TEST_F(AdPacingScenario, TheTwoSuperOffersComeTogetherFirstThenAlternateEvery135Seconds) {
  LaunchWithBest(15);
  std::vector<float> sells;
  for (int frame = 0; frame < 60 * 560; ++frame) {
    game.Frames(1);
    if (Shown("Btn5Sell")) {
      sells.push_back(Now());
      game.home().Btn5Sell->object()->SetActive(false);
    }
  }
  ASSERT_EQ(sells.size(), 4u);
  ASSERT_EQ(superBoots.size(), 4u);
  // The first frame past 135 s of the launch: both, the broadcast first.
  EXPECT_NEAR(sells[0], 135.0f, 0.05f);
  EXPECT_EQ(superBoots[0], sells[0]);
  for (std::size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(sells[i] - sells[i - 1], 135.0f, 0.05f);
    const float after = superBoots[i] - sells[i];
    EXPECT_GE(after, 10.0f - 0.05f) << "the super boots keep 10 to 15 s after the sell";
    EXPECT_LE(after, 15.0f + 0.05f);
  }
  EXPECT_NEAR(superBoots[2] - superBoots[1], 135.0f, 0.05f) << "once apart, both keep the period";
}

}  // namespace
