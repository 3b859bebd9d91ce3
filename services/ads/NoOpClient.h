/*
 * Answers the AdClient interface with constants and empty bodies, so code holding an AdClient can
 * call it without testing for a missing network. The class adds no fields, so no call here depends
 * on an earlier one.
 */
#pragma once
// The client of network None: serves no kind of ad, is never ready, and does nothing (its
// initialisation check always fails, silently).
#include <memory>

#include "services/ads/AdClient.h"

class NoOpClient : public AdClient {
 public:
  static std::shared_ptr<NoOpClient> CreateClient();

  AdNetwork Network() const override { return AdNetwork::None; }
  bool IsBannerAdSupported() const override { return false; }
  bool IsInterstitialAdSupported() const override { return false; }
  bool IsRewardedAdSupported() const override { return false; }
  // True because network None has no SDK that could be missing; the placeholder clients answer
  // false here. IsValid is what turns this client down.
  bool IsSdkAvail() const override { return true; }
  bool IsValid(AdType) const override { return false; }
  void Init(const AdSettings&) override {}

 protected:
  std::string NoSdkMessage() const override { return "No ad network is configured."; }
  void InternalShowBannerAd(BannerAdPosition, const BannerAdSize&) override {}
  void InternalHideBannerAd() override {}
  void InternalDestroyBannerAd() override {}
  void InternalLoadInterstitialAd() override {}
  bool InternalIsInterstitialAdReady() override { return false; }
  void InternalShowInterstitialAd(const std::string&) override {}
  void InternalLoadRewardedAd() override {}
  bool InternalIsRewardedAdReady() override { return false; }
  void InternalShowRewardedAd(const std::string&) override {}
};
