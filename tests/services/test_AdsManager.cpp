// The ad-network layer: start-up and the banner, client lookup, the placeholder networks, the
// auto-load loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ServicesFixture.h"
#include "services/ads/AdClient.h"
#include "services/ads/MAXClient.h"
#include "services/backend/AppManager.h"

namespace {

using Kind = FakeMediationSdk::Kind;

class AdsManagerTest : public ServicesFixture {};

// Keeps the recorded order and drops every call without "Banner" in its text, so a test can
// compare the whole banner sequence while key, init and load calls are ignored.
std::vector<std::string> BannerCalls(const FakeMediationSdk& sdk) {
  std::vector<std::string> out;
  for (const std::string& c : sdk.calls)
    if (c.find("Banner") != std::string::npos) out.push_back(c);
  return out;
}

TEST_F(AdsManagerTest, TheBannerRequestedBeforeTheAdLayerStartsInitialisesTheClientOnce) {
  // AppManager's first frame comes before the manager's: the banner asks for the client first.
  scene->CreateObject("AppManager")->AddComponent<AppManager>();
  manager = AddAdsManager(BannerAdNetwork::MAX);
  Frames(2);
  // Asked again directly, the shared client stays as it is.
  manager->GetAdClient(AdNetwork::MAX)->Init(Settings());
  // The early banner request, the manager's start and the direct Init above all reach one client,
  // so a repeated Init has to stop before it touches the SDK again; a second subscription would
  // double each report below.
  EXPECT_EQ(sdk->Count("InitializeSdk"), 1);
  EXPECT_EQ(sdk->Count("SetSdkKey sdk-key"), 1);
  EXPECT_EQ(sdk->Subscriptions(), 1);
  EXPECT_EQ(BannerCalls(*sdk),
            (std::vector<std::string>{std::string("CreateBottomCenterBanner ") + kBannerUnit,
                                      std::string("SetBannerBackgroundColor ") + kBannerUnit +
                                          " 4294967295",
                                      std::string("ShowBanner ") + kBannerUnit}));

  // One subscription: a closed ad is reported once by the manager.
  sdk->Notify(Kind::Initialized);
  // The start-up report is sent twice on purpose: handling has to be idempotent, so the log line
  // is still counted once.
  sdk->Notify(Kind::Initialized);
  Frames(1);
  EXPECT_EQ(LogCount("MAX SDK finished initialising"), 1);
  int completed = 0;
  manager->onRewardedAdCompleted.Add([&](RewardedAdNetwork n) {
    EXPECT_EQ(n, RewardedAdNetwork::MAX);
    ++completed;
  });
  // The unit has to be in the ready set before the show; otherwise the client only logs that the
  // ad is not loaded and no reward can follow.
  sdk->readyRewarded.insert(kRewardUnit);
  manager->ShowRewardedAd("BootsDoubleLift", manager->MAXClient());
  sdk->Notify(Kind::RewardedReceivedReward, kRewardUnit);
  sdk->Notify(Kind::RewardedHidden, kRewardUnit);
  // Reports are handled on later frames, not inside Notify, so the count is read only after a few
  // have run.
  Frames(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(AdsManagerTest, WithTheBannerNetworkNoneNoBannerIsShownAndNothingIsLogged) {
  manager = AddAdsManager(BannerAdNetwork::None);
  Frames(2);
  // Throws away the start-up lines, so that the second Take sees only what ShowBannerAd itself
  // wrote.
  engine::Log::Take();
  manager->ShowBannerAd(BannerAdPosition::Bottom);
  EXPECT_TRUE(BannerCalls(*sdk).empty());
  EXPECT_TRUE(engine::Log::Take().empty());
  EXPECT_EQ(manager->DefaultBannerAdClient()->Network(), AdNetwork::None);
}

TEST_F(AdsManagerTest, OffAndroidAndIPhoneTheDefaultBannerClientIsTheNoOpClient) {
  manager = AddAdsManager(BannerAdNetwork::MAX);
  // The default banner client depends on the platform at the time it is asked for: with Other, the
  // configured MAX is passed over and the client of network None answers.
  manager->mRuntimePlatform = AdRuntimePlatform::Other;
  manager->ShowBannerAd(BannerAdPosition::Bottom);
  EXPECT_TRUE(BannerCalls(*sdk).empty());
  EXPECT_EQ(manager->DefaultBannerAdClient()->Network(), AdNetwork::None);
}

TEST_F(AdsManagerTest, ClientLookupServesEveryNetworkAndRefusesOtherValues) {
  manager = AddAdsManager();
  // 0 to 6 is the full range the lookup serves; 7 and -1 below are the nearest values outside it,
  // so an off-by-one at either end fails here.
  for (int v = 0; v <= 6; ++v) {
    const auto n = static_cast<AdNetwork>(v);
    // An ASSERT, because the next line dereferences the result.
    ASSERT_NE(manager->GetAdClient(n), nullptr) << v;
    EXPECT_EQ(manager->GetAdClient(n)->Network(), n);
    EXPECT_EQ(manager->GetWorkableAdClient(n), manager->GetAdClient(n)) << "one shared client";
  }
  EXPECT_EQ(manager->GetAdClient(static_cast<AdNetwork>(7)), nullptr);
  EXPECT_EQ(LogCount("No client implemented for the network: 7"), 1);
  // The two lookups word their refusal differently, "implemented" here above and "found" for the
  // workable one, so each message is counted by itself.
  EXPECT_EQ(manager->GetWorkableAdClient(static_cast<AdNetwork>(-1)), nullptr);
  EXPECT_EQ(LogCount("No client found for the network: -1"), 1);

  // Only the no-op client and the mediation client have an SDK.
  std::vector<AdNetwork> available;
  for (const auto& c : manager->GetAvailableClients()) available.push_back(c->Network());
  EXPECT_EQ(available, (std::vector<AdNetwork>{AdNetwork::None, AdNetwork::MAX}));
}

TEST_F(AdsManagerTest, PlaceholderNetworksOnlyLogThatTheirSdkIsMissing) {
  manager = AddAdsManager();
  AdClient* unity = manager->UnityAdsClient();
  unity->LoadRewardedAd();
  unity->ShowInterstitialAd("AfkIntern");
  EXPECT_FALSE(unity->IsRewardedAdReady());
  EXPECT_FALSE(unity->IsInitialized());
  // The load and the show write one line each, which makes 2; the two queries answer false without
  // logging.
  EXPECT_EQ(LogCount("UnityAds SDK is missing: its ads are not available."), 2);
  EXPECT_TRUE(sdk->calls.empty());
}

TEST_F(AdsManagerTest, TheMediationClientUsedBeforeInitAsksToBeInitialisedFirst) {
  manager = AddAdsManager();
  AdClient* max = manager->GetAdClient(AdNetwork::MAX);
  // Nothing has called Init on this client, so the load and the show are both refused with the
  // same line and neither reaches the SDK.
  max->LoadRewardedAd();
  max->ShowRewardedAd("Sell5x");
  EXPECT_EQ(LogCount("Please initialize the MAX client first."), 2);
  EXPECT_TRUE(sdk->calls.empty());
}

TEST_F(AdsManagerTest, AutoLoadRequestsWhatIsNotLoadedEveryTwentySeconds) {
  StartAds();  // the first pass ran one frame after Init; the SDK's start asked for one of each
  const std::string loadInter = std::string("LoadInterstitial ") + kInterUnit;
  const std::string loadReward = std::string("LoadRewardedAd ") + kRewardUnit;
  EXPECT_EQ(sdk->Count(loadInter), 2);
  EXPECT_EQ(sdk->Count(loadReward), 2);

  // From here the interstitial counts as loaded and the rewarded ad does not, so the next pass
  // should ask for exactly one of them.
  sdk->readyInterstitials.insert(kInterUnit);
  sdk->calls.clear();
  // 19.5 seconds stay just short of the twenty-second pass and one more second, 20.5 in all,
  // crosses it once. The pair checks that the pass comes neither early nor twice.
  Run(19.5);
  EXPECT_TRUE(sdk->calls.empty());
  Run(1.0);
  EXPECT_EQ(sdk->calls, std::vector<std::string>{loadReward}) << "a loaded kind is left alone";
}

TEST_F(AdsManagerTest, WithoutAMediationSdkTheGameRunsWithoutAds) {
  // The SDK is taken away before the manager exists, so the whole ad start-up runs without one.
  MediationSdk::Use(nullptr);
  StartBackend();
  manager = AddAdsManager();
  helper = AddAdsHelper();
  Frames(3);
  manager->ShowBannerAd(BannerAdPosition::Bottom);
  std::vector<bool> results;
  // True here means that the request was accepted, not that an ad is shown: the callback is still
  // uncalled two seconds later. The interstitial below answers false at once instead.
  EXPECT_TRUE(AdsHelper::ShowVideoRewardedAd("Sell5x", [&](bool ok) { results.push_back(ok); }));
  EXPECT_FALSE(AdsHelper::ShowInterstitialAd("AfkIntern"));
  Run(2);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(engine::Log::Contains("MAX SDK is missing"));
}

}  // namespace
