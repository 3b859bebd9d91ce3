/*
 * Drives the mediation SDK and turns its notifications into the client's completed and skipped
 * events. Init subscribes a listener that may run on any thread and only queues a copy of each
 * notification for the main thread, where OnSdkNotification handles it. The showing flags, set
 * when a show is requested and cleared when it ends, tie each result to one show. The SDK's
 * Initialized notice opens the gate for other results and requests the first ads.
 */
#include "services/ads/MAXClient.h"

#include "engine/Log.h"
#include "services/ads/RuntimeHelper.h"
#include "services/ads/SharedClient.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
}

std::shared_ptr<MAXClient> MAXClient::CreateClient() { return SharedClient<MAXClient>::Get(); }

MAXClient::~MAXClient() {
  // Nothing needs undoing if Init never got as far as subscribing.
  if (mSdk && mListener) mSdk->Unsubscribe(mListener);
}

bool MAXClient::IsSdkAvail() const { return Sdk() != nullptr; }

// Once Init has picked an SDK the client stays with it, even if another is installed later, so the
// listener is removed from the SDK it was added to.
std::shared_ptr<IMediationSdk> MAXClient::Sdk() const {
  return mSdk ? mSdk : MediationSdk::Current();
}

std::string MAXClient::NoSdkMessage() const {
  return "MAX SDK is missing: no mediation SDK is installed, so no ads can be shown.";
}

void MAXClient::Init(const AdSettings& settings) {
  if (mIsInitialized) return;
  // The pointer form of dynamic_cast gives null for the wrong settings type instead of throwing.
  // This return and the next leave mIsInitialized false, so Init can be called again.
  const auto* max = dynamic_cast<const MAXSettings*>(&settings);
  if (!max) {
    engine::Log::Error("MAXClient: Init needs MAXSettings; the client stays uninitialised");
    return;
  }
  std::shared_ptr<IMediationSdk> sdk = MediationSdk::Current();
  if (!sdk) {
    engine::Log::Warning(NoSdkMessage());
    return;
  }
  mIsInitialized = true;
  mAdSettings = *max;
  mSdk = sdk;
  // Results must reach the main thread, whichever object asked first.
  RuntimeHelper::Instance();
  // A weak pointer keeps the SDK's listener from holding the client alive. Notifications still
  // queued when the client dies are dropped.
  std::weak_ptr<AdClient> weak = weak_from_this();
  mListener = sdk->Subscribe([weak](const MediationNotification& n) {
    // Any thread: only the hand-over happens here.
    RuntimeHelper::RunOnMainThread([weak, n] {
      if (auto self = std::static_pointer_cast<MAXClient>(weak.lock())) self->OnSdkNotification(n);
    });
  });
  // The listener is in place before this point because InitializeSdk may report Initialized before
  // it returns.
  sdk->SetSdkKey(mAdSettings.appId.Id());
  sdk->InitializeSdk();
}

void MAXClient::OnSdkInitialized() {
  // The SDK may report Initialized more than once; only the first report requests ads.
  if (mHandlersInstalled) return;
  engine::Log::Error("MAX SDK finished initialising");
  mHandlersInstalled = true;
  LoadInterstitialAd();
  LoadRewardedAd();
}

void MAXClient::OnSdkNotification(const MediationNotification& n) {
  using K = MediationNotification::Kind;
  if (n.kind == K::Initialized) {
    OnSdkInitialized();
    return;
  }
  // Before the SDK is up no result handler is installed.
  if (!mHandlersInstalled) return;
  switch (n.kind) {
    case K::InterstitialHidden:
      if (!mInterstitialShowing) {
        engine::Log::Warning("MAX interstitial hidden while none is on screen; ignored");
        return;
      }
      // Cleared before the event is raised, so a handler that shows another ad at once does not
      // have its new flag wiped. A repeated Hidden then finds false and is ignored.
      mInterstitialShowing = false;
      OnInterstitialAdCompleted();
      return;
    case K::InterstitialLoadFailed:
      engine::Log::Warning("Failed to show interstitial ad");
      return;
    case K::InterstitialDisplayFailed:
      // Ends the show without raising an event, so listeners hear nothing of it.
      mInterstitialShowing = false;
      return;
    case K::RewardedDisplayed:
      engine::Log::Error("MAX rewarded ad displayed");
      // Each show starts unrewarded. Displayed, ReceivedReward, Hidden raises completed;
      // Displayed, Hidden raises skipped.
      mRewardedVideoIsCompleted = false;
      return;
    case K::RewardedReceivedReward:
      // A reward outside a show cannot belong to the next one.
      if (mRewardedShowing) mRewardedVideoIsCompleted = true;
      return;
    case K::RewardedHidden:
      engine::Log::Error("MAX rewarded ad hidden");
      if (!mRewardedShowing) {
        engine::Log::Warning("MAX rewarded ad hidden while none is on screen; ignored");
        return;
      }
      mRewardedShowing = false;
      if (mRewardedVideoIsCompleted)
        OnRewardedAdCompleted();
      else
        OnRewardedAdSkipped();
      mRewardedVideoIsCompleted = false;
      return;
    case K::RewardedDisplayFailed:
      engine::Log::Error("MAX rewarded ad failed to display: " + n.info);
      // A failed show counts as neither completed nor skipped, and both flags are reset for the
      // next one.
      mRewardedVideoIsCompleted = false;
      mRewardedShowing = false;
      return;
    case K::RewardedLoadFailed:
      engine::Log::Error("MAX rewarded ad failed to load: " + n.info);
      return;
    case K::RewardedClicked:
      engine::Log::Error("MAX rewarded ad clicked");
      return;
    case K::RewardedRevenuePaid:
      engine::Log::Error("MAX rewarded ad revenue paid " + n.info);
      return;
    default:
      return;  // loaded, displayed, clicked: nothing to do
  }
}

void MAXClient::InternalShowBannerAd(BannerAdPosition, const BannerAdSize&) {
  // The SDK's banner is always bottom centre and sized by the SDK.
  const std::string& unit = mAdSettings.bannerId.Id();
  // The banner must exist before it can be coloured or shown, as those calls find it by its unit
  // id.
  mSdk->CreateBottomCenterBanner(unit);
  mSdk->SetBannerBackgroundColor(unit, kWhite);
  mSdk->ShowBanner(unit);
}

// Like the other Internal methods, this uses mSdk unchecked and so needs a successful Init first.
void MAXClient::InternalHideBannerAd() { mSdk->HideBanner(mAdSettings.bannerId.Id()); }
void MAXClient::InternalDestroyBannerAd() { mSdk->DestroyBanner(mAdSettings.bannerId.Id()); }

void MAXClient::InternalLoadInterstitialAd() {
  engine::Log::Error("InternalLoadInterstitialAd");
  mSdk->LoadInterstitial(mAdSettings.internId.Id());
}

bool MAXClient::InternalIsInterstitialAdReady() {
  return mSdk->IsInterstitialReady(mAdSettings.internId.Id());
}

void MAXClient::InternalShowInterstitialAd(const std::string&) {
  engine::Log::Error("InternalShowInterstitialAd");
  // Set before the SDK call, so that a Hidden or DisplayFailed arriving straight away finds the
  // show already marked.
  mInterstitialShowing = true;
  mSdk->ShowInterstitial(mAdSettings.internId.Id());
}

void MAXClient::InternalLoadRewardedAd() {
  engine::Log::Error("InternalLoadRewardedAd");
  mSdk->LoadRewardedAd(mAdSettings.rewardId.Id());
}

bool MAXClient::InternalIsRewardedAdReady() {
  return mSdk->IsRewardedAdReady(mAdSettings.rewardId.Id());
}

void MAXClient::InternalShowRewardedAd(const std::string&) {
  engine::Log::Error("InternalShowRewardedAd");
  // Marks the show before the SDK can answer; without it, a reward would not count and Hidden
  // would be ignored.
  mRewardedShowing = true;
  mSdk->ShowRewardedAd(mAdSettings.rewardId.Id());
}
