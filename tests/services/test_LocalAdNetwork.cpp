// The local ad network on its own: loads that take real time and fill or not, shows that end
// as scripted or as the presenter reports, every notification from the network's own thread,
// and a show's end delivered once however often it is reported.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/LocalAdNetwork.h"
#include "services/ads/AdPresenter.h"

namespace {

using Kind = MediationNotification::Kind;
using NextShow = IAdNetworkControls::NextShow;

// Make hands these to the network as its configured key and units, and the tests pass the same
// ones in their calls. A load fills only where the two agree. The units must differ from each
// other, since Heard sorts notifications by unit id.
constexpr const char* kKey = "key";
constexpr const char* kBanner = "b";
constexpr const char* kInter = "i";
constexpr const char* kReward = "r";

// What the listener saw, with the thread it saw it on.
struct Heard {
  // Guards both lists: the network's thread appends while the test's thread reads. The methods
  // below take it themselves and return copies, so none of them may be called by a thread already
  // holding it.
  std::mutex mutex;
  std::vector<MediationNotification> all;
  std::vector<std::thread::id> threads;

  // Gives one unit's kinds in order of arrival. An empty unit picks out notifications that belong
  // to no unit, such as Initialized.
  std::vector<Kind> Kinds(const std::string& unit) {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Kind> out;
    for (const MediationNotification& n : all)
      if (n.adUnitId == unit) out.push_back(n.kind);
    return out;
  }
  bool Has(Kind k, const std::string& info) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const MediationNotification& n : all)
      if (n.kind == k && n.info == info) return true;
    return false;
  }
  // Returns the text of the earliest notification of this kind, whatever its unit; later ones with
  // another reason are not seen.
  std::string InfoOf(Kind k) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const MediationNotification& n : all)
      if (n.kind == k) return n.info;
    return "<none>";
  }
};

// Plays the screen and the user: it records what it is asked to show, and the test itself calls
// the saved callbacks to report what happened. The tests read shown right after a show call
// without settling, so the network has to reach the presenter before that call returns.
class FakePresenter : public IAdPresenter {
 public:
  bool accept = true;
  std::vector<FullScreenAd> shown;
  // Holds the callbacks of the latest accepted show only; a new show replaces them.
  FullScreenAdEvents events;
  bool bannerShown = false;
  BannerAd banner;

  bool ShowFullScreen(const FullScreenAd& ad, FullScreenAdEvents e) override {
    // A refused ad is not recorded and its callbacks are not kept, so the network must end that
    // show by itself.
    if (!accept) return false;
    shown.push_back(ad);
    events = std::move(e);
    return true;
  }
  void ShowBanner(const BannerAd& b) override {
    bannerShown = true;
    banner = b;
  }
  void HideBanner() override { bannerShown = false; }
};

class LocalAdNetworkTest : public ::testing::Test {
 protected:
  // The presenters are locals of the test bodies, so the registered pointer must not stay in place
  // for the next test.
  void TearDown() override { AdPresenter::Use(nullptr); }

  std::shared_ptr<LocalAdNetwork> Make(bool onScreen, double loadSeconds = 0.0, bool fill = true) {
    LocalAdNetwork::Options o;
    o.sdkKey = kKey;
    o.bannerUnit = kBanner;
    o.interstitialUnit = kInter;
    o.rewardedUnit = kReward;
    o.fill = fill;
    o.loadSeconds = loadSeconds;
    o.onScreen = onScreen;
    auto sdk = LocalAdNetwork::Create(o);
    // Subscribing comes before InitializeSdk, or the Initialized notification could be missed.
    // Every network a test makes writes into the same heard, so a test with two of them sees both
    // mixed.
    sdk->Subscribe([this](const MediationNotification& n) {
      std::lock_guard<std::mutex> lock(heard.mutex);
      heard.all.push_back(n);
      heard.threads.push_back(std::this_thread::get_id());
    });
    sdk->SetSdkKey(kKey);
    sdk->InitializeSdk();
    return sdk;
  }

  // Loads both full-screen units and waits (bounded) until the loads have ended.
  void LoadBoth(LocalAdNetwork& sdk) {
    sdk.LoadInterstitial(kInter);
    sdk.LoadRewardedAd(kReward);
    // Five seconds is the limit and not the usual wait. ASSERT leaves only this helper, so after a
    // failure the calling test still runs on.
    ASSERT_TRUE(sdk.Settle(5.0));
  }

  Heard heard;
};

TEST_F(LocalAdNetworkTest, ALoadTakesItsTimeAndIsAnnouncedFromTheNetworksThread) {
  auto sdk = Make(false, 0.15);
  sdk->LoadRewardedAd(kReward);
  EXPECT_FALSE(sdk->IsRewardedAdReady(kReward));  // a load is never done on the spot
  EXPECT_NE(sdk->StateLine().find("rewarded=loading"), std::string::npos) << sdk->StateLine();
  // The deadline turns a load that never ends into a failed test instead of a hang.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!sdk->IsRewardedAdReady(kReward) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(sdk->IsRewardedAdReady(kReward));
  // Readiness may be visible before its notification has been delivered, so the test settles
  // before it looks at what was heard.
  ASSERT_TRUE(sdk->Settle(5.0));
  EXPECT_EQ(heard.Kinds(kReward), (std::vector<Kind>{Kind::RewardedLoaded}));
  EXPECT_EQ(heard.Kinds(""), (std::vector<Kind>{Kind::Initialized}));
  // Taken only now because Kinds above locks the same mutex, and locking it twice on one thread is
  // not allowed.
  std::lock_guard<std::mutex> lock(heard.mutex);
  for (std::thread::id t : heard.threads) EXPECT_NE(t, std::this_thread::get_id());
}

TEST_F(LocalAdNetworkTest, NoFillDropsWhatWasLoadedAndFailsEveryLoad) {
  auto sdk = Make(false);
  LoadBoth(*sdk);
  ASSERT_TRUE(sdk->IsInterstitialReady(kInter));
  // Takes effect at once: both units are checked below without settling first.
  sdk->SetFill(false);
  EXPECT_FALSE(sdk->IsInterstitialReady(kInter));
  EXPECT_FALSE(sdk->IsRewardedAdReady(kReward));
  LoadBoth(*sdk);
  EXPECT_FALSE(sdk->IsRewardedAdReady(kReward));
  // InfoOf gives the first failure, and nothing failed before the fill was turned off, so this is
  // the reason of the second round of loads.
  EXPECT_EQ(heard.InfoOf(Kind::RewardedLoadFailed), "no fill");
  EXPECT_EQ(sdk->StateLine(), "fill=off interstitial=empty rewarded=empty banner=none");
  sdk->SetFill(true);
  LoadBoth(*sdk);
  EXPECT_TRUE(sdk->IsRewardedAdReady(kReward));

  // Here the fill is off from creation through the options, where above it was switched off on a
  // running network.
  auto off = Make(false, 0.0, /*fill=*/false);  // off by the settings
  LoadBoth(*off);
  EXPECT_FALSE(off->IsInterstitialReady(kInter));
}

TEST_F(LocalAdNetworkTest, AnUnknownUnitOrAForeignKeyNeverFills) {
  auto sdk = Make(false);
  sdk->LoadRewardedAd("other");
  ASSERT_TRUE(sdk->Settle(5.0));
  EXPECT_EQ(heard.Kinds("other"), (std::vector<Kind>{Kind::RewardedLoadFailed}));

  // The key is changed after initialization, which shows that it is judged at the load. The units
  // are the right ones this time, so the reason becomes the key and not the unit.
  sdk->SetSdkKey("someone-else");
  LoadBoth(*sdk);
  EXPECT_FALSE(sdk->IsRewardedAdReady(kReward));
  EXPECT_TRUE(heard.Has(Kind::RewardedLoadFailed, "unknown ad unit \"other\""));
  EXPECT_TRUE(heard.Has(Kind::InterstitialLoadFailed, "invalid SDK key"));
}

// Without a screen every show ends as scripted; unscripted, as watched to the end.
TEST_F(LocalAdNetworkTest, ShowsWithoutAScreenEndAsScripted) {
  // The heard list is the unit's complete sequence, starting with its load, so an extra
  // notification fails the case as surely as a missing one.
  struct Case {
    bool rewarded;
    std::vector<NextShow> script;
    std::vector<Kind> heard;
  };
  // Skip takes away only the reward and the ad still ends with Hidden. Fail gives a single
  // DisplayFailed in place of both Displayed and Hidden.
  const Case cases[] = {
      {true, {}, {Kind::RewardedLoaded, Kind::RewardedDisplayed, Kind::RewardedReceivedReward, Kind::RewardedHidden}},
      {true, {NextShow::Complete}, {Kind::RewardedLoaded, Kind::RewardedDisplayed, Kind::RewardedReceivedReward, Kind::RewardedHidden}},
      {true, {NextShow::Skip}, {Kind::RewardedLoaded, Kind::RewardedDisplayed, Kind::RewardedHidden}},
      {true, {NextShow::Fail}, {Kind::RewardedLoaded, Kind::RewardedDisplayFailed}},
      {false, {}, {Kind::InterstitialLoaded, Kind::InterstitialDisplayed, Kind::InterstitialHidden}},
      {false, {NextShow::Fail}, {Kind::InterstitialLoaded, Kind::InterstitialDisplayFailed}},
  };
  for (const Case& c : cases) {
    // The networks of all cases report into one list, so without this a case would also see the
    // kinds of those before it.
    heard.all.clear();
    auto sdk = Make(false);
    for (NextShow s : c.script) sdk->ScriptNextShow(s);
    LoadBoth(*sdk);
    const std::string unit = c.rewarded ? kReward : kInter;
    if (c.rewarded)
      sdk->ShowRewardedAd(unit);
    else
      sdk->ShowInterstitial(unit);
    // Checked before settling: a show uses the ad up as it starts, even when it is scripted to
    // fail.
    EXPECT_FALSE(c.rewarded ? sdk->IsRewardedAdReady(unit) : sdk->IsInterstitialReady(unit));  // used up
    ASSERT_TRUE(sdk->Settle(5.0));
    // The index is the distance of c from the start of the array, which works only while c is a
    // reference and not a copy.
    EXPECT_EQ(heard.Kinds(unit), c.heard) << (c.rewarded ? "rewarded" : "interstitial") << " case " << (&c - cases);
  }
}

TEST_F(LocalAdNetworkTest, ShowingWhatIsNotLoadedFailsToDisplay) {
  // The load takes 0.2 seconds, so the show below comes while it is still under way.
  auto sdk = Make(false, 0.2);
  sdk->LoadRewardedAd(kReward);
  sdk->ShowRewardedAd(kReward);  // still loading
  sdk->ShowInterstitial(kInter);  // never loaded
  ASSERT_TRUE(sdk->Settle(5.0));
  EXPECT_EQ(heard.Kinds(kInter), (std::vector<Kind>{Kind::InterstitialDisplayFailed}));
  const std::vector<Kind> r = heard.Kinds(kReward);
  ASSERT_FALSE(r.empty());
  // Only the first kind is checked. The refusal must not wait for the load, whose own result may
  // follow it.
  EXPECT_EQ(r.front(), Kind::RewardedDisplayFailed);
}

// On screen the presenter decides; the network turns its reports into notifications, and a
// report made twice (or after the end) delivers nothing more.
TEST_F(LocalAdNetworkTest, ThePresentersReportsEndAShowOnce) {
  FakePresenter presenter;
  AdPresenter::Use(&presenter);
  auto sdk = Make(true);
  LoadBoth(*sdk);
  sdk->ShowRewardedAd(kReward);
  ASSERT_EQ(presenter.shown.size(), 1u);
  // Refers into the presenter's vector, which may move when the next show is recorded; don't use
  // it after the interstitial below.
  const FullScreenAd& ad = presenter.shown[0];
  EXPECT_EQ(ad.format, FullScreenAd::Format::Rewarded);
  EXPECT_EQ(ad.rewardAfterSeconds, LocalAdNetwork::kRewardSeconds);
  EXPECT_FALSE(ad.creative.title.empty());
  EXPECT_NE(sdk->StateLine().find("rewarded=showing"), std::string::npos);

  // A copy, so these callbacks stay those of the first show whatever the presenter is given later.
  FullScreenAdEvents e = presenter.events;
  // Five reports give three notifications: Displayed, one reward and one Hidden. Passing the
  // second reward on would pay the player twice.
  e.displayed();
  e.rewarded();
  e.rewarded();
  e.closed();
  e.closed();
  ASSERT_TRUE(sdk->Settle(5.0));
  EXPECT_EQ(heard.Kinds(kReward), (std::vector<Kind>{Kind::RewardedLoaded, Kind::RewardedDisplayed,
                                                     Kind::RewardedReceivedReward, Kind::RewardedHidden}));
  // The unit is free again: a new load fills it, and the old show's late report changes nothing.
  sdk->LoadRewardedAd(kReward);
  ASSERT_TRUE(sdk->Settle(5.0));
  // The unit holds a fresh ad by now. The callback has to stay tied to the show it came from; tied
  // to the unit, it would end or empty the new ad.
  e.closed();
  ASSERT_TRUE(sdk->Settle(5.0));
  EXPECT_TRUE(sdk->IsRewardedAdReady(kReward));

  // An interstitial closes after its close time; a presenter that cannot show refuses.
  sdk->ShowInterstitial(kInter);
  ASSERT_EQ(presenter.shown.size(), 2u);
  EXPECT_EQ(presenter.shown[1].closeAfterSeconds, LocalAdNetwork::kInterstitialCloseSeconds);
  // A refusal counts as a failed display and uses up the ad, so the unit needs a new load
  // afterwards.
  presenter.accept = false;
  sdk->ShowRewardedAd(kReward);
  ASSERT_TRUE(sdk->Settle(5.0));
  EXPECT_EQ(heard.Kinds(kReward).back(), Kind::RewardedDisplayFailed);
  EXPECT_FALSE(sdk->IsRewardedAdReady(kReward));
}

TEST_F(LocalAdNetworkTest, TheBannerShowsOnceLoadedAndVisible) {
  FakePresenter presenter;
  AdPresenter::Use(&presenter);
  auto sdk = Make(true);
  // Creating the banner also starts its load; there is no separate load call as for the
  // full-screen units.
  sdk->CreateBottomCenterBanner(kBanner);
  sdk->SetBannerBackgroundColor(kBanner, 0x112233FFu);
  ASSERT_TRUE(sdk->Settle(5.0));
  EXPECT_FALSE(presenter.bannerShown);  // loaded, not shown yet
  EXPECT_NE(sdk->StateLine().find("banner=hidden"), std::string::npos) << sdk->StateLine();
  sdk->ShowBanner(kBanner);
  EXPECT_TRUE(presenter.bannerShown);
  EXPECT_EQ(presenter.banner.backgroundRgba, 0x112233FFu);
  // Losing the fill takes a visible banner off the screen at once, with no call to HideBanner by
  // the game.
  sdk->SetFill(false);
  EXPECT_FALSE(presenter.bannerShown);
  sdk->SetFill(true);
  ASSERT_TRUE(sdk->Settle(5.0));
  sdk->HideBanner(kBanner);
  EXPECT_FALSE(presenter.bannerShown);
  // No settling is needed here: hiding keeps the banner loaded, so it can return immediately.
  sdk->ShowBanner(kBanner);
  EXPECT_TRUE(presenter.bannerShown);
  sdk->DestroyBanner(kBanner);
  EXPECT_FALSE(presenter.bannerShown);
  EXPECT_NE(sdk->StateLine().find("banner=none"), std::string::npos);
}

TEST_F(LocalAdNetworkTest, AnUnsubscribedListenerHearsNothingMore) {
  auto sdk = Make(false);
  int late = 0;
  std::mutex m;
  const IMediationSdk::ListenerId id = sdk->Subscribe([&](const MediationNotification&) {
    std::lock_guard<std::mutex> lock(m);
    ++late;
  });
  // Make has already started the initialization, so whether this listener hears Initialized
  // depends on timing. Settling first and then noting the count makes either outcome valid.
  ASSERT_TRUE(sdk->Settle(5.0));
  int before;
  {
    // The inner block releases m before the loads below. The network's thread needs it for any
    // call to this listener, and holding it could keep Settle from finishing.
    std::lock_guard<std::mutex> lock(m);
    before = late;
  }
  sdk->Unsubscribe(id);
  LoadBoth(*sdk);
  sdk->ShowRewardedAd(kReward);
  ASSERT_TRUE(sdk->Settle(5.0));
  std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(late, before);
  // A rewarded ad watched to the end gives four kinds, from Loaded to Hidden, so three or more
  // shows that this listener was still served after the other had left.
  EXPECT_GE(heard.Kinds(kReward).size(), 3u);  // the other listener still hears
}

}  // namespace
