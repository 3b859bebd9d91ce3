#pragma once
// A banner's size in density-independent points, or the smart flag (full width, height chosen by
// the network). The predefined sizes are shared values.
#include <cstdint>

struct BannerAdSize {
  bool IsSmartBanner = false;
  int32_t Width = 0;
  int32_t Height = 0;

  static const BannerAdSize Banner;           // 320 x 50
  static const BannerAdSize MediumRectangle;  // 300 x 250
  static const BannerAdSize IABBanner;        // 468 x 60
  static const BannerAdSize Leaderboard;      // 728 x 90
  static const BannerAdSize SmartBanner;      // smart, 0 x 0

  bool operator==(const BannerAdSize&) const = default;
};
