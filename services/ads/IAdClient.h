#pragma once
// One ad network as the ad layer sees it. The three events carry the client that raised them and
// are raised on the main thread only.
#include <string>

#include "services/ads/AdEnums.h"
#include "services/ads/AdEvent.h"
#include "services/ads/BannerAdSize.h"

class IAdClient {
 public:
  using ClientEvent = AdEvent<IAdClient*>;

  virtual ~IAdClient() = default;

  virtual AdNetwork Network() const = 0;
  virtual bool IsBannerAdSupported() const = 0;
  virtual bool IsInterstitialAdSupported() const = 0;
  virtual bool IsRewardedAdSupported() const = 0;
  // The network's SDK is present in this build.
  virtual bool IsSdkAvail() const = 0;
  virtual bool IsInitialized() const = 0;
  // The client can serve this kind of ad at all.
  virtual bool IsValid(AdType type) const = 0;

  virtual void HideBannerAd() = 0;
  virtual void DestroyBannerAd() = 0;
  // `size` may be null, which is refused with a log line.
  virtual void ShowBannerAd(BannerAdPosition position, const BannerAdSize* size) = 0;

  virtual ClientEvent& InterstitialAdCompleted() = 0;
  virtual void LoadInterstitialAd() = 0;
  virtual bool IsInterstitialAdReady() = 0;
  virtual void ShowInterstitialAd(const std::string& placement) = 0;

  virtual ClientEvent& RewardedAdSkipped() = 0;
  virtual ClientEvent& RewardedAdCompleted() = 0;
  virtual void LoadRewardedAd() = 0;
  virtual bool IsRewardedAdReady() = 0;
  virtual void ShowRewardedAd(const std::string& placement) = 0;
};
