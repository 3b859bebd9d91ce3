#pragma once
// The common base of the ad clients: the checks every operation makes before it reaches the
// network (SDK present, client initialised, ad ready), and the hand-over of results to the main
// thread. A subclass supplies the Internal* operations that talk to its SDK.
//
// Clients are shared, process-wide objects (one per network, see CreateClient in each client);
// results are posted to the main-thread dispatcher and raise the client's events from there.
#include <memory>
#include <string>

#include "services/ads/AdSettings.h"
#include "services/ads/IAdClient.h"

class AdClient : public IAdClient, public std::enable_shared_from_this<AdClient> {
 public:
  // Provided by each network.
  bool IsSdkAvail() const override = 0;
  bool IsValid(AdType type) const override = 0;
  AdNetwork Network() const override = 0;
  bool IsBannerAdSupported() const override = 0;
  bool IsInterstitialAdSupported() const override = 0;
  bool IsRewardedAdSupported() const override = 0;

  bool IsInitialized() const override { return mIsInitialized; }
  virtual void Init(const AdSettings& settings) = 0;

  // SDK missing -> its message; no size -> refused; then shown when initialised.
  void ShowBannerAd(BannerAdPosition position, const BannerAdSize* size) override;
  void HideBannerAd() override;
  void DestroyBannerAd() override;
  // SDK missing -> its message; not initialised -> stop; already ready -> stop; else load.
  void LoadInterstitialAd() override;
  // False when not initialised.
  bool IsInterstitialAdReady() override;
  // SDK missing -> its message; not initialised -> stop; ready -> show; else "not loaded".
  void ShowInterstitialAd(const std::string& placement) override;
  void LoadRewardedAd() override;
  bool IsRewardedAdReady() override;
  void ShowRewardedAd(const std::string& placement) override;

  ClientEvent& InterstitialAdCompleted() override { return mInterstitialAdCompleted; }
  ClientEvent& RewardedAdSkipped() override { return mRewardedAdSkipped; }
  ClientEvent& RewardedAdCompleted() override { return mRewardedAdCompleted; }

 protected:
  // The line logged when the SDK is missing.
  virtual std::string NoSdkMessage() const = 0;
  virtual void InternalShowBannerAd(BannerAdPosition position, const BannerAdSize& size) = 0;
  virtual void InternalHideBannerAd() = 0;
  virtual void InternalDestroyBannerAd() = 0;
  virtual void InternalLoadInterstitialAd() = 0;
  virtual bool InternalIsInterstitialAdReady() = 0;
  virtual void InternalShowInterstitialAd(const std::string& placement) = 0;
  virtual void InternalLoadRewardedAd() = 0;
  virtual bool InternalIsRewardedAdReady() = 0;
  virtual void InternalShowRewardedAd(const std::string& placement) = 0;

  // Each posts the raise of the matching event to the main-thread dispatcher; callable from any
  // thread.
  void OnInterstitialAdCompleted();
  void OnRewardedAdSkipped();
  void OnRewardedAdCompleted();

  // A client of network None never passes; otherwise whether it is initialised, logging
  // "Please initialize the <network> client first." on failure when asked to.
  bool CheckInitialize(bool logMessage) const;

  bool mIsInitialized = false;

 private:
  void PostRaise(ClientEvent AdClient::*event);

  ClientEvent mInterstitialAdCompleted;
  ClientEvent mRewardedAdSkipped;
  ClientEvent mRewardedAdCompleted;
};
