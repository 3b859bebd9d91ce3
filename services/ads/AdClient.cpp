/*
 * Puts each ad operation through its checks before a subclass's SDK code runs, and brings results
 * back as events. Show and load calls test for the SDK before initialisation, so a missing SDK
 * gets its own message; hide, destroy and readiness calls fail silently. In the other direction a
 * subclass reports a result, PostRaise queues it through RuntimeHelper, and the handlers run later
 * with the client as their argument.
 */
#include "services/ads/AdClient.h"

#include "engine/Log.h"
#include "services/ads/RuntimeHelper.h"

void AdClient::ShowBannerAd(BannerAdPosition position, const BannerAdSize* size) {
  if (!IsSdkAvail()) {
    engine::Log::Warning(NoSdkMessage());
    return;
  }
  if (!size) {
    engine::Log::Warning(std::string("Cannot show ") + AdNetworkName(Network()) +
                         " banner ad with ad size: null");
    return;
  }
  if (CheckInitialize(true)) InternalShowBannerAd(position, *size);
}

void AdClient::HideBannerAd() {
  if (CheckInitialize(false)) InternalHideBannerAd();
}

void AdClient::DestroyBannerAd() {
  if (CheckInitialize(false)) InternalDestroyBannerAd();
}

void AdClient::LoadInterstitialAd() {
  if (!IsSdkAvail()) {
    engine::Log::Warning(NoSdkMessage());
    return;
  }
  if (!CheckInitialize(true)) return;
  // An ad still loading is not ready, so a second call during a load reaches the subclass again.
  if (IsInterstitialAdReady()) return;
  InternalLoadInterstitialAd();
}

bool AdClient::IsInterstitialAdReady() {
  // The subclass is asked only once initialised, so its own query need not test that.
  return CheckInitialize(false) && InternalIsInterstitialAdReady();
}

void AdClient::ShowInterstitialAd(const std::string& placement) {
  if (!IsSdkAvail()) {
    engine::Log::Warning(NoSdkMessage());
    return;
  }
  // The readiness test below repeats this check silently; without this line an uninitialised
  // client would be reported as "ad is not loaded".
  if (!CheckInitialize(true)) return;
  if (IsInterstitialAdReady())
    InternalShowInterstitialAd(placement);
  else
    engine::Log::Warning(std::string("Cannot show ") + AdNetworkName(Network()) +
                         " interstitial ad: ad is not loaded.");
}

void AdClient::LoadRewardedAd() {
  if (!IsSdkAvail()) {
    engine::Log::Warning(NoSdkMessage());
    return;
  }
  if (!CheckInitialize(true)) return;
  if (IsRewardedAdReady()) return;
  InternalLoadRewardedAd();
}

bool AdClient::IsRewardedAdReady() { return CheckInitialize(false) && InternalIsRewardedAdReady(); }

void AdClient::ShowRewardedAd(const std::string& placement) {
  if (!IsSdkAvail()) {
    engine::Log::Warning(NoSdkMessage());
    return;
  }
  if (!CheckInitialize(true)) return;
  if (IsRewardedAdReady())
    InternalShowRewardedAd(placement);
  else
    engine::Log::Warning(std::string("Cannot show ") + AdNetworkName(Network()) +
                         " rewarded ad: ad is not loaded.");
}

bool AdClient::CheckInitialize(bool logMessage) const {
  // Silent even when logMessage is set.
  if (Network() == AdNetwork::None) return false;
  if (IsInitialized()) return true;
  if (logMessage)
    engine::Log::Warning(std::string("Please initialize the ") + AdNetworkName(Network()) +
                         " client first.");
  return false;
}

void AdClient::OnInterstitialAdCompleted() { PostRaise(&AdClient::mInterstitialAdCompleted); }
void AdClient::OnRewardedAdSkipped() { PostRaise(&AdClient::mRewardedAdSkipped); }
void AdClient::OnRewardedAdCompleted() { PostRaise(&AdClient::mRewardedAdCompleted); }

// Needs a client owned by a shared_ptr; for any other the weak pointer is empty and the raise is
// dropped.
void AdClient::PostRaise(ClientEvent AdClient::*event) {
  // The client may be dropped (a new launch) before the frame's pass: the raise then finds
  // nothing to do.
  std::weak_ptr<AdClient> weak = weak_from_this();
  RuntimeHelper::RunOnMainThread([weak, event] {
    // The locked pointer keeps the client alive until Raise returns, even if a handler releases
    // the last other owner.
    if (std::shared_ptr<AdClient> self = weak.lock()) ((*self).*event).Raise(self.get());
  });
}
