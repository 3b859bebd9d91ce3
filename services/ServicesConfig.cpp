/*
 * Turns the text of the settings file into a ServicesConfig by way of two tables, whose entries
 * pair a key with the function that checks and stores its value. Load reads the file and hands the
 * text to Parse, which starts from a default-built config and lets Apply look up each member, so a
 * refused value simply leaves the default where it was. Parse only collects warnings; Load logs
 * them. Use copies a finished config into one process-wide object, which Current returns by
 * reference.
 */
#include "services/ServicesConfig.h"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/WebLink.h"
#include "services/backend/BoundedJson.h"

namespace {

using Json = nlohmann::ordered_json;

// One member of the file: how to take it, and what it must be when it cannot be taken.
struct Member {
  const char* name;
  // Ends the sentence "... is <value>, not <wanted>; keeping the default", so it must read as a
  // noun phrase.
  const char* wanted;
  // Must leave the config untouched when it returns false: Apply restores nothing after a refusal.
  std::function<bool(const Json&, ServicesConfig&)> take;
};

// Takes "" as well, because the two addresses that use it may be left empty.
bool Text(const Json& v, std::string* out) {
  if (!v.is_string()) return false;
  *out = v.get<std::string>();
  return true;
}

bool NonEmptyText(const Json& v, std::string* out) {
  if (!v.is_string() || v.get<std::string>().empty()) return false;
  *out = v.get<std::string>();
  return true;
}

bool WebLinkText(const Json& v, std::string* out) {
  if (!v.is_string() || !engine::IsWebLink(v.get<std::string>())) return false;
  *out = v.get<std::string>();
  return true;
}

// Both bounds are included: with 0.1 to 60, the value 60 is taken and 0.05 refused. Whole numbers
// pass too, so 4 is stored as 4.0.
bool Seconds(const Json& v, double lo, double hi, double* out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // A NaN would slip through both comparisons, hence the separate finiteness test.
  if (!std::isfinite(d) || d < lo || d > hi) return false;
  *out = d;
  return true;
}

// Has no entry for "adUnits", which Parse handles by itself and removes before this table is used.
const std::vector<Member>& TopMembers() {
  static const std::vector<Member> members = {
      {"sdkKey", "a non-empty string", [](const Json& v, ServicesConfig& c) { return NonEmptyText(v, &c.sdkKey); }},
      {"fill", "true or false",
       [](const Json& v, ServicesConfig& c) {
         // Only a JSON boolean counts, so 1 and "true" are refused; the library's get<bool> would
         // throw on them.
         if (!v.is_boolean()) return false;
         c.fill = v.get<bool>();
         return true;
       }},
      {"adLoadSeconds", "seconds from 0 to 30",
       [](const Json& v, ServicesConfig& c) { return Seconds(v, 0.0, 30.0, &c.adLoadSeconds); }},
      {"remoteConfigUrl", "a string", [](const Json& v, ServicesConfig& c) { return Text(v, &c.remoteConfigUrl); }},
      {"remoteConfigTimeoutSeconds", "seconds from 0.1 to 60",
       [](const Json& v, ServicesConfig& c) { return Seconds(v, 0.1, 60.0, &c.remoteConfigTimeoutSeconds); }},
      {"collectorUrl", "a string", [](const Json& v, ServicesConfig& c) { return Text(v, &c.collectorUrl); }},
      {"uploadIntervalSeconds", "seconds from 0.05 to 86400",
       [](const Json& v, ServicesConfig& c) { return Seconds(v, 0.05, 86400.0, &c.uploadIntervalSeconds); }},
      {"analyticsFileBytes", "a whole number of bytes from 65536",
       [](const Json& v, ServicesConfig& c) {
         // The library treats 65536.0 as a float, so it is refused although its value is whole.
         if (!v.is_number_integer() || v.get<int64_t>() < 65536) return false;
         c.analyticsFileBytes = v.get<int64_t>();
         return true;
       }},
      {"storeLinkAndroid", "an http(s) link",
       [](const Json& v, ServicesConfig& c) { return WebLinkText(v, &c.storeLinkAndroid); }},
      {"storeLinkIos", "an http(s) link", [](const Json& v, ServicesConfig& c) { return WebLinkText(v, &c.storeLinkIos); }},
      {"reminders", "true or false",
       [](const Json& v, ServicesConfig& c) {
         if (!v.is_boolean()) return false;
         c.reminders = v.get<bool>();
         return true;
       }},
  };
  return members;
}

const std::vector<Member>& UnitMembers() {
  static const std::vector<Member> members = {
      {"banner", "a non-empty string", [](const Json& v, ServicesConfig& c) { return NonEmptyText(v, &c.bannerUnit); }},
      {"interstitial", "a non-empty string",
       [](const Json& v, ServicesConfig& c) { return NonEmptyText(v, &c.interstitialUnit); }},
      {"rewarded", "a non-empty string",
       [](const Json& v, ServicesConfig& c) { return NonEmptyText(v, &c.rewardedUnit); }},
  };
  return members;
}

// By default dump throws on invalid UTF-8 in a string; the replace handler keeps a damaged value
// from ending the parse. A dump of 61 bytes is cut to 60 plus the dots.
std::string Shown(const Json& v) {
  std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  return s.size() > 60 ? s.substr(0, 60) + "..." : s;
}

// Walks the members of the object, not the table, so absent settings need no work and misspelt
// ones are noticed. The prefix serves the warnings only: "banner" is looked up bare but reported
// as "adUnits.banner".
void Apply(const Json& object, const std::vector<Member>& members, const std::string& prefix, ServicesConfig& c,
           std::vector<std::string>* warnings) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = it.key();
    const Member* m = nullptr;
    for (const Member& candidate : members)
      if (key == candidate.name) m = &candidate;
    if (!m) {
      warnings->push_back("services: unknown setting \"" + prefix + key + "\" ignored");
      continue;
    }
    if (!m->take(it.value(), c))
      warnings->push_back("services: \"" + prefix + key + "\" is " + Shown(it.value()) + ", not " + m->wanted +
                          "; keeping the default");
  }
}

// Built on the first call, so it does not depend on the order in which other files' statics are
// initialised.
ServicesConfig& Installed() {
  static ServicesConfig config;
  return config;
}

}  // namespace

ServicesConfig ServicesConfig::Parse(const std::string& text, std::vector<std::string>* warnings) {
  ServicesConfig c;
  Json root;
  std::string error;
  // When there is no error text, the warning names the root's type instead, for example "found
  // array".
  if (!ReadBoundedJson(text, JsonLimits{}, &root, &error) || !root.is_object()) {
    warnings->push_back("services: the settings are not a JSON object (" +
                        (error.empty() ? std::string("found ") + root.type_name() : error) +
                        "); using the built-in settings");
    return ServicesConfig{};
  }
  SortMembers(&root);  // the warnings in key order, whatever the file's order
  // The ad units go first, so their warnings come before those of all top-level members, even
  // "adLoadSeconds", which sorts earlier.
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() != "adUnits") continue;
    if (it.value().is_object())
      Apply(it.value(), UnitMembers(), "adUnits.", c, warnings);
    else
      warnings->push_back("services: \"adUnits\" is " + Shown(it.value()) +
                          ", not an object; keeping the default ad units");
  }
  // Without the erase, Apply would report "adUnits" as an unknown setting.
  Json rest = root;
  rest.erase("adUnits");
  Apply(rest, TopMembers(), "", c, warnings);
  return c;
}

ServicesConfig ServicesConfig::Load(const std::string& dataDir) {
  // An empty directory would otherwise give the path "/services.json", at the file system's root.
  if (dataDir.empty()) return ServicesConfig{};
  const std::string path = dataDir + "/" + kFileName;
  std::string text;
  if (!engine::Resources::ReadFile(path, &text)) {
    engine::Log::Info("services: no " + path + "; using the built-in settings");
    return ServicesConfig{};
  }
  std::vector<std::string> warnings;
  ServicesConfig c = Parse(text, &warnings);
  // The path is added here because Parse sees only the text.
  for (const std::string& w : warnings) engine::Log::Warning(w + " (" + path + ")");
  if (warnings.empty()) engine::Log::Info("services: settings from " + path);
  return c;
}

// Assigns into the same object, so a reference obtained earlier from Current shows the new values.
void ServicesConfig::Use(const ServicesConfig& config) { Installed() = config; }
const ServicesConfig& ServicesConfig::Current() { return Installed(); }
