// The rewarded-video contract of the ad facade: one result per closed ad, to the callback of the
// latest request, never for an ad that could not be shown; the reloads that follow.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "services/ServicesFixture.h"

namespace {

using Kind = FakeMediationSdk::Kind;

class AdsRewardedTest : public ServicesFixture {
 protected:
  // The order is fixed: the base fixture first, then the backend, then the ads, so each test
  // begins with both layers running.
  void SetUp() override {
    ServicesFixture::SetUp();
    StartBackend();
    StartAds();
  }

  // A request whose results are recorded in `results`.
  void Request(const std::string& placement, std::vector<bool>* results) {
    // The lambda holds the bare pointer, so the vector has to live as long as the callback may
    // still be called. The request is expected to return true even when no ad is loaded.
    EXPECT_TRUE(AdsHelper::ShowVideoRewardedAd(placement,
                                               [results](bool ok) { results->push_back(ok); }));
  }
  // The SDK reports, then the results travel to the main thread and up to the facade.
  void Deliver(std::initializer_list<Kind> kinds) {
    // All reports are sent before a frame runs, so the code under test meets them as one batch and
    // must keep their order.
    for (Kind k : kinds) sdk->Notify(k, kRewardUnit);
    Frames(3);
  }
};

TEST_F(AdsRewardedTest, TwoRequestsBeforeTheFirstClosesGiveTheResultToTheSecondOnly) {
  sdk->readyRewarded.insert(kRewardUnit);
  std::vector<bool> first, second;
  Request("BootsAutoClick", &first);
  // This request takes over the pending callback even though its own show is refused. The ad
  // started by the first request therefore answers to the second.
  Request("BootsDoubleEarn", &second);
  EXPECT_EQ(sdk->Count(std::string("ShowRewardedAd ") + kRewardUnit), 1);
  EXPECT_EQ(LogCount("Cannot show MAX rewarded ad: ad is not loaded."), 1)
      << "the first ad is on screen, so the second request finds none loaded";

  Deliver({Kind::RewardedDisplayed, Kind::RewardedReceivedReward, Kind::RewardedHidden});
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<bool>{true});
  // Five more seconds run past the reload that follows a result and would expose a late or
  // repeated call to either callback.
  Run(5);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(AdsRewardedTest, NoAdLoadedLogsTheEventStampsTheClockAndNeverCalls) {
  std::vector<float> stamps;
  // The hook is replaced by a recorder, so both the number of stamps and their value can be
  // checked.
  AdsHelper::StampRewardClock = [&](float t) { stamps.push_back(t); };
  Run(2);
  // Read just before the request with no frame in between, so the stamp has to equal it. It is
  // narrowed to float because the hook takes a float.
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  // Removes the events logged during start-up, so the list below can be compared as a whole.
  backend->events.clear();

  std::vector<bool> results;
  Request("Sell5x", &results);
  EXPECT_EQ(backend->EventNames(), std::vector<std::string>{"show_rewarded_ads_Sell5x"});
  ASSERT_EQ(stamps.size(), 1u);
  EXPECT_FLOAT_EQ(stamps[0], now);
  EXPECT_EQ(LogCount("Cannot show MAX rewarded ad: ad is not loaded."), 1);
  EXPECT_EQ(sdk->Count(std::string("ShowRewardedAd ") + kRewardUnit), 0);

  Run(10);
  EXPECT_TRUE(results.empty()) << "nothing is granted for an ad that was never shown";
  // The request is left open rather than answered with false. A caller therefore cannot count on
  // one answer for each request.
  EXPECT_TRUE(helper->HasPendingRewardedCallback());
}

// One sequence of SDK reports for a single ad, in arrival order, with the results the callback
// should collect. The name becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct CloseCase {
  const char* name;
  std::vector<Kind> notifications;
  // A list rather than one bool, so that a second call of the callback shows up as a second
  // element.
  std::vector<bool> expected;
};

class AdsRewardedCloseTest : public AdsRewardedTest,
                             public ::testing::WithParamInterface<CloseCase> {};

// Runs the ad under test and then a plain ad closed without a reward. A reward flag left over from
// the first would turn the second result into true, which is how the late reward of
// CloseBeforeReward would be noticed.
TEST_P(AdsRewardedCloseTest, TheCallbackGetsOneResultAndNothingLeaksIntoTheNextAd) {
  const CloseCase& c = GetParam();
  sdk->readyRewarded.insert(kRewardUnit);
  std::vector<bool> results;
  Request("GetSuperLift", &results);
  // Does by hand what Deliver does, because Deliver takes an initializer list and the parameter
  // holds a vector.
  for (Kind k : c.notifications) sdk->Notify(k, kRewardUnit);
  Frames(3);
  EXPECT_EQ(results, c.expected);

  // The next ad, closed without a reward, reports false whatever came before.
  sdk->readyRewarded.insert(kRewardUnit);
  std::vector<bool> next;
  Request("GetSuperLift", &next);
  Deliver({Kind::RewardedDisplayed, Kind::RewardedHidden});
  EXPECT_EQ(next, std::vector<bool>{false});
  EXPECT_EQ(results, c.expected) << "the first callback is not called again";
}

// In HiddenTwice the first close delivers true and the second finds no open ad, so the list stays
// {true}. In RewardTwice two rewards before one close still make a single true. CloseBeforeReward
// settles on false at the close, and the later reward does not change it.
INSTANTIATE_TEST_SUITE_P(
    Closes, AdsRewardedCloseTest,
    ::testing::Values(
        CloseCase{"RewardThenClose",
                  {Kind::RewardedDisplayed, Kind::RewardedReceivedReward, Kind::RewardedHidden},
                  {true}},
        CloseCase{"CloseBeforeReward",
                  {Kind::RewardedDisplayed, Kind::RewardedHidden, Kind::RewardedReceivedReward},
                  {false}},
        CloseCase{"HiddenTwice",
                  {Kind::RewardedDisplayed, Kind::RewardedReceivedReward, Kind::RewardedHidden,
                   Kind::RewardedHidden},
                  {true}},
        CloseCase{"RewardTwice",
                  {Kind::RewardedDisplayed, Kind::RewardedReceivedReward,
                   Kind::RewardedReceivedReward, Kind::RewardedHidden},
                  {true}}),
    [](const ::testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });

TEST_F(AdsRewardedTest, AnAdThatFailsToDisplayDeliversNothingAndTheCallbackStaysPending) {
  sdk->readyRewarded.insert(kRewardUnit);
  std::vector<bool> results;
  Request("DoubleOffline", &results);
  Deliver({Kind::RewardedDisplayFailed});
  EXPECT_TRUE(results.empty());
  // The callback is still stored at this point, so the close sent next would call it with false if
  // the failed ad were still taken to be on screen.
  EXPECT_TRUE(helper->HasPendingRewardedCallback());
  // A close reported after the failure belongs to no ad on screen.
  Deliver({Kind::RewardedHidden});
  EXPECT_TRUE(results.empty());
}

TEST_F(AdsRewardedTest, OneSecondAfterAResultEveryAdKindNotLoadedIsRequested) {
  sdk->readyRewarded.insert(kRewardUnit);
  std::vector<bool> results;
  Request("SuperBoots", &results);
  Deliver({Kind::RewardedDisplayed, Kind::RewardedReceivedReward, Kind::RewardedHidden});
  ASSERT_EQ(results, std::vector<bool>{true});

  sdk->calls.clear();
  // 0.9 seconds stay under the one-second delay and a further 0.2 pass it, which brackets the
  // reload from both sides.
  Run(0.9);
  EXPECT_TRUE(sdk->calls.empty());
  Run(0.2);
  EXPECT_EQ(LogCount("ForceLoadAllAds"), 1);
  // Neither kind is in the ready set, since showing the rewarded ad used it up. Both are
  // requested, the interstitial first, and the comparison includes that order.
  EXPECT_EQ(sdk->calls, (std::vector<std::string>{std::string("LoadInterstitial ") + kInterUnit,
                                                  std::string("LoadRewardedAd ") + kRewardUnit}));

  // A kind that is loaded is left alone.
  sdk->readyInterstitials.insert(kInterUnit);
  sdk->readyRewarded.insert(kRewardUnit);
  // Showing uses up the rewarded ad again while the interstitial stays loaded, so one second after
  // the close only the rewarded load is due.
  Request("SuperBoots", &results);
  Deliver({Kind::RewardedDisplayed, Kind::RewardedHidden});
  sdk->calls.clear();
  Run(1.1);
  EXPECT_EQ(sdk->calls, std::vector<std::string>{std::string("LoadRewardedAd ") + kRewardUnit});
}

TEST_F(AdsRewardedTest, InterstitialIsNotReadyWhenOnlyARewardedAdIsLoaded) {
  sdk->readyRewarded.insert(kRewardUnit);
  std::vector<bool> done;
  int started = 0;
  EXPECT_FALSE(helper->IsInterstitialAdReady(InterstitialAdNetwork::None));
  // A refused interstitial answers its caller right away: it returns false, calls the last
  // callback with false and leaves the start callback alone. The completion callback may be null
  // here.
  EXPECT_FALSE(helper->ShowInterstitialAd("AfkIntern", InterstitialAdNetwork::None, nullptr,
                                          [&] { ++started; }, [&](bool ok) { done.push_back(ok); }));
  EXPECT_FALSE(AdsHelper::ShowInterstitialAd("AfkIntern"));
  // No frame has run since the request, so the refusal is delivered within the call itself. The
  // static call above passes no callback and adds nothing to the list.
  EXPECT_EQ(done, std::vector<bool>{false});
  EXPECT_EQ(started, 0);
  EXPECT_EQ(sdk->Count(std::string("ShowInterstitial ") + kInterUnit), 0);
}

TEST_F(AdsRewardedTest, ALoadedInterstitialIsShownReportsItsCloseOnceAndReloads) {
  sdk->readyInterstitials.insert(kInterUnit);
  std::vector<bool> done;
  int started = 0, completed = 0;
  EXPECT_TRUE(helper->ShowInterstitialAd("AfkIntern", InterstitialAdNetwork::None,
                                         [&] { ++completed; }, [&] { ++started; },
                                         [&](bool ok) { done.push_back(ok); }));
  // The start callback runs inside the show call, before the SDK has reported anything.
  EXPECT_EQ(started, 1);
  EXPECT_EQ(sdk->Count(std::string("ShowInterstitial ") + kInterUnit), 1);
  sdk->calls.clear();
  sdk->Notify(Kind::InterstitialHidden, kInterUnit);
  // The repeated close must find nothing left to report, or both `done` and `completed` would be
  // counted twice.
  sdk->Notify(Kind::InterstitialHidden, kInterUnit);
  Frames(3);
  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_EQ(completed, 1);
  // The reload comes one second after the close, so 1.1 seconds contain exactly one request for
  // the interstitial, even with two close reports.
  Run(1.1);
  EXPECT_EQ(sdk->Count(std::string("LoadInterstitial ") + kInterUnit), 1);
}

}  // namespace
