#pragma once
// The ad layer's enumerations. Their numeric values are what is configured and compared: the
// four network enumerations share values and convert into one another by value.
#include <cstdint>

enum class AdNetwork : int32_t {
  None = 0,
  AdMob = 1,
  AudienceNetwork = 2,
  TapJoy = 3,
  UnityAds = 4,
  IronSource = 5,
  MAX = 6,
};

enum class InterstitialAdNetwork : int32_t {
  None = 0,
  AdMob = 1,
  AudienceNetwork = 2,
  TapJoy = 3,
  UnityAds = 4,
  IronSource = 5,
  MAX = 6,
};

enum class RewardedAdNetwork : int32_t {
  None = 0,
  AdMob = 1,
  AudienceNetwork = 2,
  TapJoy = 3,
  UnityAds = 4,
  IronSource = 5,
  MAX = 6,
};

// Only these networks serve banners.
enum class BannerAdNetwork : int32_t {
  None = 0,
  AdMob = 1,
  AudienceNetwork = 2,
  IronSource = 5,
  MAX = 6,
};

enum class AdType : int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

enum class BannerAdPosition : int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
};

// The device family the layer picks its default banner network for. Our builds drive the
// mediation SDK the way the Android build does, so Android is the default everywhere.
enum class AdRuntimePlatform : int32_t { Android = 0, IPhone = 1, Other = 2 };

// Every network enumeration converts to AdNetwork (and back) by value.
template <class TNetwork>
constexpr AdNetwork ToAdNetwork(TNetwork n) {
  return static_cast<AdNetwork>(static_cast<int32_t>(n));
}
template <class TNetwork>
constexpr TNetwork FromAdNetwork(AdNetwork n) {
  return static_cast<TNetwork>(static_cast<int32_t>(n));
}

// The member name ("MAX", "UnityAds"); "unknown" for a value outside the enumeration.
const char* AdNetworkName(AdNetwork n);
