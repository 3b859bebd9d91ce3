/*
 * Turns a network value into the name that log lines show; a cast value such as 9 falls past the
 * switch.
 */
#include "services/ads/AdEnums.h"

const char* AdNetworkName(AdNetwork n) {
  switch (n) {
    case AdNetwork::None: return "None";
    case AdNetwork::AdMob: return "AdMob";
    case AdNetwork::AudienceNetwork: return "AudienceNetwork";
    case AdNetwork::TapJoy: return "TapJoy";
    case AdNetwork::UnityAds: return "UnityAds";
    case AdNetwork::IronSource: return "IronSource";
    case AdNetwork::MAX: return "MAX";
  }
  return "unknown";
}
