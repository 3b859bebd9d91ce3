#pragma once
// Typed forms of the two JSON remote-configuration settings (GameConstant::Ads holds the keys
// and the default texts). Members are filled by name; a member absent from the text stays 0.
#include <string_view>

struct FirebaseConfigIntern {
  int InterTime1 = 0;
  int InterTime2 = 0;
  int InterTime3 = 0;

  // Reads the setting; text that is not a JSON object of whole numbers logs a warning and gives
  // the defaults of GameConstant::Ads::INTER_ADS_DEFAULT.
  static FirebaseConfigIntern Parse(std::string_view json);
  // Strict form: false (and *out untouched) when the text cannot be read.
  static bool TryParse(std::string_view json, FirebaseConfigIntern* out);

  bool operator==(const FirebaseConfigIntern&) const = default;
};

struct FirebaseConfigReward {
  int DelayRebirth = 0;

  // As above, falling back to GameConstant::Ads::REWARD_ADS_DEFAULT.
  static FirebaseConfigReward Parse(std::string_view json);
  static bool TryParse(std::string_view json, FirebaseConfigReward* out);

  bool operator==(const FirebaseConfigReward&) const = default;
};
