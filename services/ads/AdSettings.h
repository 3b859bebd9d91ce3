#pragma once
// Per-network settings configured on the AdsManager scene object.
#include <string>

// One identifier per store platform; the layer drives the Android form.
struct AdId {
  std::string iosId;
  std::string androidId;
  const std::string& Id() const { return androidId; }
};

// Empty base of every network's settings (the placeholder networks keep theirs unused).
struct AdSettings {
  virtual ~AdSettings() = default;
};

// The mediation network: the SDK key and the three ad units.
struct MAXSettings : AdSettings {
  AdId appId;     // SDK key
  AdId bannerId;  // ad unit of the bottom banner
  AdId internId;  // ad unit of the interstitial
  AdId rewardId;  // ad unit of the rewarded video
};
