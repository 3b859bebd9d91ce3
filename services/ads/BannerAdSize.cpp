/*
 * Defines the shared sizes in the order smart flag, width, height; the smart one leaves both
 * dimensions zero.
 */
#include "services/ads/BannerAdSize.h"

const BannerAdSize BannerAdSize::Banner{false, 320, 50};
const BannerAdSize BannerAdSize::MediumRectangle{false, 300, 250};
const BannerAdSize BannerAdSize::IABBanner{false, 468, 60};
const BannerAdSize BannerAdSize::Leaderboard{false, 728, 90};
const BannerAdSize BannerAdSize::SmartBanner{true, 0, 0};
