/*
 * Turns remote-configuration text into the two settings structs. Parse hands the text to TryParse,
 * which reads the JSON and fills a struct member by member through ReadInt. If that fails, Parse
 * logs the text and runs TryParse again on the built-in default text.
 */
#include "core/FirebaseConfig.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "core/GameConstant.h"
#include "engine/Log.h"

namespace {

using json = nlohmann::ordered_json;  // the one kind of json the game builds

// Parses without exceptions (the web build cannot catch them).
bool ReadObject(std::string_view text, json* out) {
  *out = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed text yields a discarded value, which is not an object, so this
  // test also catches syntax errors.
  return out->is_object();
}

// An absent member leaves *value alone; a present one must be a whole number that fits an int.
bool ReadInt(const json& obj, const char* name, int* value) {
  const auto it = obj.find(name);
  if (it == obj.end()) return true;
  // Must come before the signed test, which unsigned numbers also pass: read as int64_t,
  // 18446744073709551615 would become -1 and fit the range.
  if (it->is_number_unsigned()) {
    const uint64_t v = it->get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    *value = static_cast<int>(v);
    return true;
  }
  if (it->is_number_integer()) {
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    *value = static_cast<int>(v);
    return true;
  }
  // Strings, null, booleans and floats end here, even 30.0.
  return false;
}

void WarnFallback(const char* type, std::string_view text) {
  engine::Log::Warning(std::string(type) + ": cannot read \"" + std::string(text) +
                       "\"; using the defaults");
}

}  // namespace

bool FirebaseConfigIntern::TryParse(std::string_view text, FirebaseConfigIntern* out) {
  json obj;
  if (!ReadObject(text, &obj)) return false;
  // Filled apart from *out, so a bad later member cannot leave earlier ones changed.
  FirebaseConfigIntern v;
  if (!ReadInt(obj, "InterTime1", &v.InterTime1) || !ReadInt(obj, "InterTime2", &v.InterTime2) ||
      !ReadInt(obj, "InterTime3", &v.InterTime3))
    return false;
  *out = v;
  return true;
}

FirebaseConfigIntern FirebaseConfigIntern::Parse(std::string_view text) {
  FirebaseConfigIntern v;
  if (TryParse(text, &v)) return v;
  WarnFallback("FirebaseConfigIntern", text);
  // The result is not checked: if the default text fails too, v keeps its zeros.
  TryParse(GameConstant::Ads::INTER_ADS_DEFAULT, &v);
  return v;
}

bool FirebaseConfigReward::TryParse(std::string_view text, FirebaseConfigReward* out) {
  json obj;
  if (!ReadObject(text, &obj)) return false;
  FirebaseConfigReward v;
  if (!ReadInt(obj, "DelayRebirth", &v.DelayRebirth)) return false;
  *out = v;
  return true;
}

FirebaseConfigReward FirebaseConfigReward::Parse(std::string_view text) {
  FirebaseConfigReward v;
  if (TryParse(text, &v)) return v;
  WarnFallback("FirebaseConfigReward", text);
  TryParse(GameConstant::Ads::REWARD_ADS_DEFAULT, &v);
  return v;
}
