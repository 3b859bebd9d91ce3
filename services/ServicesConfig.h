#pragma once
// The settings of the hosted services: the ad network's SDK key and ad units, whether ads fill,
// the remote-configuration address and the analytics collector. Built-in defaults, replaced
// member by member by `services.json` in the data directory:
//
//   {
//     "sdkKey": "lifter-house-ads",
//     "adUnits": {"banner": "...", "interstitial": "...", "rewarded": "..."},
//     "fill": true,                      // false: every ad load fails with "no fill"
//     "adLoadSeconds": 0.6,              // how long an ad takes to load (real time)
//     "remoteConfigUrl": "",             // http(s):// or file://; empty: none
//     "remoteConfigTimeoutSeconds": 4,
//     "collectorUrl": "",                // analytics batches are POSTed here; empty: none
//     "uploadIntervalSeconds": 30,       // between uploads, and before a failed one is retried
//     "analyticsFileBytes": 4194304,     // analytics.jsonl is rotated beyond this size
//     "storeLinkAndroid": "https://...", // the rating prompt's store pages (http or https)
//     "storeLinkIos": "https://...",
//     "reminders": true                  // false: the desktop schedules no comeback reminders
//   }
//
// A member of the wrong type or out of range keeps its default with one warning line; a file
// that is not a JSON object gives the defaults with one warning line. The front-end loads the
// settings once at start-up (Use); the game scene reads the ad units from Current.
#include <cstdint>
#include <string>
#include <vector>

struct ServicesConfig {
  static constexpr const char* kFileName = "services.json";

  std::string sdkKey = "lifter-house-ads";
  std::string bannerUnit = "lifter-banner";
  std::string interstitialUnit = "lifter-interstitial";
  std::string rewardedUnit = "lifter-rewarded";
  bool fill = true;
  double adLoadSeconds = 0.6;
  std::string remoteConfigUrl;
  double remoteConfigTimeoutSeconds = 4.0;
  std::string collectorUrl;
  double uploadIntervalSeconds = 30.0;
  int64_t analyticsFileBytes = 4 * 1024 * 1024;
  // The game is not on a store yet: its name searched on each store.
  std::string storeLinkAndroid = "https://play.google.com/store/search?q=Lifter&c=apps";
  std::string storeLinkIos = "https://apps.apple.com/search?term=Lifter";
  bool reminders = true;

  // The defaults with the members of `text` applied; one line in *warnings per value kept at
  // its default (and one for a text that cannot be read at all).
  static ServicesConfig Parse(const std::string& text, std::vector<std::string>* warnings);
  // `<dataDir>/services.json` read and parsed, its warnings logged; the defaults when the
  // directory is empty or holds no such file.
  static ServicesConfig Load(const std::string& dataDir);

  // The settings in force (the defaults until a front-end installs its own).
  static void Use(const ServicesConfig& config);
  static const ServicesConfig& Current();
};
