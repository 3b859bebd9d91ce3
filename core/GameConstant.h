#pragma once
// Event names of the bus and the game's shared constants and helpers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/FirebaseConfig.h"

struct GameConstant {
  // Bus events (no payload, except SELECT_BAG_ITEM which carries the selected ItemId).
  static constexpr const char* POW_CHANGE = "POW_CHANGE";
  static constexpr const char* MONEY_CHANGE = "MONEY_CHANGE";
  static constexpr const char* ITEM_CHANGE = "ITEM_CHANGE";
  static constexpr const char* POW_MULTI_CHANGE = "POW_MULTI_CHANGE";
  static constexpr const char* ON_UPGRADE_BUY = "ON_UPGRADE_BUY";
  static constexpr const char* SELECT_BAG_ITEM = "SELECT_BAG_ITEM";
  static constexpr const char* START_PLAY = "START_PLAY";
  static constexpr const char* WAIT_PLAY = "WAIT_PLAY";
  static constexpr const char* SUPERBOOTS = "SUPERBOOTS";

  // Remote-configuration keys and their local defaults. The default texts are sent to the
  // backend as they stand, spacing included.
  struct Ads {
    static constexpr const char* INTER_ADS_CONFIG = "InterstitialConfig";
    static constexpr const char* INTER_ADS_DEFAULT =
        "{\"InterTime1\":45,  \"InterTime2\":35,  \"InterTime3\":35}";
    static constexpr const char* REWARD_ADS_CONFIG = "RewardedAdsConfig";
    static constexpr const char* REWARD_ADS_DEFAULT = "{\"DelayRebirth\":0 }";
  };
  using FirebaseConfigIntern = ::FirebaseConfigIntern;
  using FirebaseConfigReward = ::FirebaseConfigReward;

  // The three upgrade tracks.
  enum class UpgradeType { LIFT = 0, EARN = 1, OFFBONUS = 2 };
  // "LIFT", "EARN", "OFFBONUS" (ad placement names are built from it); "UNKNOWN" otherwise.
  static const char* UpgradeTypeName(UpgradeType type);

  // Short on-screen number: at most five digits and a suffix (K, M, B, KB, MB, BB); the fraction
  // is dropped, never rounded.
  static std::string ConvertIntToString(uint64_t n);

  // Designer column parsers: commas are dropped, the text is split at every blank, tab, CR and
  // LF, and each piece that reads as a number of the element type is kept, in order. Empty
  // pieces add nothing; any other piece that does not read (trailing junk, a number that does not
  // fit the type) is skipped, and the first one is put in *unreadable when it is given (cleared
  // when every piece reads) so the converts can refuse the column. int and float take an
  // optional leading '-', u64 takes no sign. Floats use '.' as the decimal point whatever the
  // locale.
  static std::vector<int> stringToIntArray(std::string_view text,
                                           std::string* unreadable = nullptr);
  static std::vector<float> stringToFloatArray(std::string_view text,
                                               std::string* unreadable = nullptr);
  static std::vector<uint64_t> stringToUlongArray(std::string_view text,
                                                  std::string* unreadable = nullptr);
};
