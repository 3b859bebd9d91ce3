/*
 * Serves several networks from one template body, where the AdNetwork argument decides the
 * reported network, the banner answer and the message text. What a network supports and whether it
 * can be used are separate answers: interstitial and rewarded ads count as supported while
 * IsSdkAvail and IsValid stay false. The Internal methods are empty, so calling them in another
 * order changes nothing.
 */
#pragma once
// Clients of the networks whose SDKs this game does not ship. Each reports its SDK as missing:
// Init leaves it uninitialised, it is never ready, and loading or showing only logs the "SDK
// missing" line.
#include <memory>
#include <string>

#include "services/ads/AdClient.h"
#include "services/ads/SharedClient.h"

// Each argument makes a distinct type with its own SharedClient slot, so AdMobClient and
// TapjoyClient do not share an instance.
template <AdNetwork kNetwork>
class PlaceholderAdClient : public AdClient {
 public:
  static std::shared_ptr<PlaceholderAdClient> CreateClient() {
    return SharedClient<PlaceholderAdClient>::Get();
  }

  AdNetwork Network() const override { return kNetwork; }
  // Depends on the template argument alone: true for AdMob, false for TapJoy and UnityAds.
  bool IsBannerAdSupported() const override {
    return kNetwork != AdNetwork::TapJoy && kNetwork != AdNetwork::UnityAds;
  }
  bool IsInterstitialAdSupported() const override { return true; }
  bool IsRewardedAdSupported() const override { return true; }
  bool IsSdkAvail() const override { return false; }
  bool IsValid(AdType) const override { return false; }
  void Init(const AdSettings&) override {}

 protected:
  std::string NoSdkMessage() const override {
    return std::string(AdNetworkName(kNetwork)) + " SDK is missing: its ads are not available.";
  }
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

using AdMobClient = PlaceholderAdClient<AdNetwork::AdMob>;
using AudienceNetworkClient = PlaceholderAdClient<AdNetwork::AudienceNetwork>;
using TapjoyClient = PlaceholderAdClient<AdNetwork::TapJoy>;
using UnityAdsClient = PlaceholderAdClient<AdNetwork::UnityAds>;
using IronSourceClient = PlaceholderAdClient<AdNetwork::IronSource>;
