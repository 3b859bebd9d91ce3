#include "services/ads/IMediationSdk.h"

namespace {
std::shared_ptr<IMediationSdk>& Installed() {
  static std::shared_ptr<IMediationSdk> sdk;
  return sdk;
}
}  // namespace

void MediationSdk::Use(std::shared_ptr<IMediationSdk> sdk) { Installed() = std::move(sdk); }
std::shared_ptr<IMediationSdk> MediationSdk::Current() { return Installed(); }

const char* MediationNotificationName(MediationNotification::Kind kind) {
  using K = MediationNotification::Kind;
  switch (kind) {
    case K::Initialized: return "Initialized";
    case K::InterstitialLoaded: return "InterstitialLoaded";
    case K::InterstitialLoadFailed: return "InterstitialLoadFailed";
    case K::InterstitialDisplayed: return "InterstitialDisplayed";
    case K::InterstitialClicked: return "InterstitialClicked";
    case K::InterstitialHidden: return "InterstitialHidden";
    case K::InterstitialDisplayFailed: return "InterstitialDisplayFailed";
    case K::RewardedLoaded: return "RewardedLoaded";
    case K::RewardedLoadFailed: return "RewardedLoadFailed";
    case K::RewardedDisplayed: return "RewardedDisplayed";
    case K::RewardedClicked: return "RewardedClicked";
    case K::RewardedRevenuePaid: return "RewardedRevenuePaid";
    case K::RewardedHidden: return "RewardedHidden";
    case K::RewardedDisplayFailed: return "RewardedDisplayFailed";
    case K::RewardedReceivedReward: return "RewardedReceivedReward";
  }
  return "unknown";
}
