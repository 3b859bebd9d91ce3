#pragma once
// The working client: drives the installed mediation SDK (MediationSdk) for the banner, the
// interstitial and the rewarded video.
//
// The SDK may notify on any thread, twice, late or out of turn. Every notification is first
// handed to the main-thread dispatcher, and all of this client's state is touched on the main
// thread only. A hidden notification counts only for an ad this client asked to show and that
// has not ended yet, so a repeated or stray one delivers no second result.
#include <memory>
#include <string>

#include "services/ads/AdClient.h"
#include "services/ads/IMediationSdk.h"

class MAXClient : public AdClient {
 public:
  static std::shared_ptr<MAXClient> CreateClient();

  MAXClient() = default;
  ~MAXClient() override;

  AdNetwork Network() const override { return AdNetwork::MAX; }
  bool IsBannerAdSupported() const override { return true; }
  bool IsInterstitialAdSupported() const override { return true; }
  bool IsRewardedAdSupported() const override { return true; }
  // An SDK is installed.
  bool IsSdkAvail() const override;
  bool IsValid(AdType) const override { return true; }

  // Counts as initialised at once; the SDK's "initialised" notification then installs the
  // result handlers and requests one interstitial and one rewarded load. Only the first call
  // does anything: the client is initialised and subscribed once per launch, whoever asks first.
  void Init(const AdSettings& settings) override;

  const MAXSettings& Settings() const { return mAdSettings; }
  // The SDK has reported that it is initialised (result handlers installed).
  bool SdkReady() const { return mHandlersInstalled; }

 protected:
  std::string NoSdkMessage() const override;
  void InternalShowBannerAd(BannerAdPosition position, const BannerAdSize& size) override;
  void InternalHideBannerAd() override;
  void InternalDestroyBannerAd() override;
  void InternalLoadInterstitialAd() override;
  bool InternalIsInterstitialAdReady() override;
  void InternalShowInterstitialAd(const std::string& placement) override;
  void InternalLoadRewardedAd() override;
  bool InternalIsRewardedAdReady() override;
  void InternalShowRewardedAd(const std::string& placement) override;

 private:
  void OnSdkNotification(const MediationNotification& n);
  void OnSdkInitialized();
  std::shared_ptr<IMediationSdk> Sdk() const;

  MAXSettings mAdSettings;
  bool mRewardedVideoIsCompleted = false;  // a reward came during the rewarded ad on screen

  std::shared_ptr<IMediationSdk> mSdk;  // the SDK Init subscribed to
  IMediationSdk::ListenerId mListener = 0;
  bool mHandlersInstalled = false;
  bool mInterstitialShowing = false;  // asked to show, not hidden or failed yet
  bool mRewardedShowing = false;
};
