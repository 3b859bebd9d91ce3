#pragma once
// The game's ad facade: a rewarded video with one pending bool callback, an interstitial, all
// served by the mediation client through AdsManager. One scene object of the game scene; the
// static forms forward to it (AdsHelper::Instance, found in the scene when none is registered).
//
// Rewarded request: the analytics event "show_rewarded_ads_" + placement, the rewarded-offer
// clock stamp, then the show. The callback gets true once after an earned reward, false once
// after an ad closed without one, and nothing when no ad could be shown; a new request replaces
// a callback still pending. One second of game time after every rewarded result and every
// interstitial show, every kind of ad not loaded is requested again.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "services/ads/AdEnums.h"

class AdsHelper : public engine::Component {
 public:
  static constexpr float kReloadDelay = 1.0f;  // seconds of game time

  // Called at every rewarded request with the real time since start-up; the ad pacing sets it
  // to stamp its rewarded-offer clock.
  static std::function<void(float)> StampRewardClock;

  static AdsHelper* Instance();

  // Always true. `pOnCompleted` may be empty.
  static bool ShowVideoRewardedAd(const std::string& id, std::function<void(bool)> pOnCompleted,
                                  RewardedAdNetwork pNetwork = RewardedAdNetwork::None);
  // True when an interstitial was loaded and asked to show.
  static bool ShowInterstitialAd(const std::string& id,
                                 InterstitialAdNetwork pNetwork = InterstitialAdNetwork::None);

  // Instance forms.
  bool RequestRewardedAd(const std::string& id, std::function<void(bool)> pOnCompleted,
                         RewardedAdNetwork pNetwork);
  // `onComplete` runs when the interstitial closes, `OnStart` once it was asked to show,
  // `OnDone(true)` when it closes and `OnDone(false)` when none was loaded.
  bool ShowInterstitialAd(const std::string& id, InterstitialAdNetwork pNetwork,
                          std::function<void()> onComplete, std::function<void()> OnStart,
                          std::function<void(bool)> OnDone);
  // Any interstitial loaded: for None the placeholder networks (never) and then the mediation
  // client.
  bool IsInterstitialAdReady(InterstitialAdNetwork pNetwork);

  bool HasPendingRewardedCallback() const { return bool(mOnRewardedAdCompleted); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnRewardedAdCompleted(RewardedAdNetwork network);
  void OnRewardedAdSkipped(RewardedAdNetwork network);
  void Unsubscribe();
  void StartReload();
  engine::Routine Reload();

  std::function<void(bool)> mOnRewardedAdCompleted;
  uint64_t mCompletedKey = 0, mSkippedKey = 0;
};
