/*
 * Keeps typed defaults, at most one fetched JSON text and the active values, held as text, behind
 * one mutex. Activate uses up the fetched text, converts each member through Suited by its
 * default's type and merges those that fit into the active map. Get looks there first, then among
 * the defaults. Keys that the fetched text leaves out keep their active value.
 */
#include "platform/backend/RemoteValues.h"

#include <nlohmann/json.hpp>

#include "services/backend/BoundedJson.h"

namespace {

using Json = nlohmann::ordered_json;

// Invalid UTF-8 is replaced here; the library's default handler would throw.
std::string Dump(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A double goes through the JSON writer, which gives 2.0 as "2.0" where std::to_string would give
// "2.000000".
std::string DefaultText(const RemoteDefaultValue& v) {
  if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const int64_t* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&v)) return Dump(Json(*d));
  return std::get<std::string>(v);
}

// The value as its key's default wants it, or nullopt with *wanted naming the type.
std::optional<std::string> Suited(const Json& v, const RemoteDefaultValue* def, const char** wanted) {
  // Without a default there is no type to refuse by: a string comes without its quotes, anything
  // else as JSON text.
  if (!def) return v.is_string() ? v.get<std::string>() : Dump(v);
  if (std::holds_alternative<bool>(*def)) {
    *wanted = "true or false";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  } else if (std::holds_alternative<int64_t>(*def)) {
    *wanted = "a whole number";
    // An unsigned number above INT64_MAX would turn negative in the conversion, so
    // 9223372036854775808 is refused. So is 2.0, which the parser holds as a floating-point
    // number.
    if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)))
      return std::to_string(v.get<int64_t>());
  } else if (std::holds_alternative<double>(*def)) {
    *wanted = "a number";
    // A whole number suits too and keeps its spelling: 2 becomes "2".
    if (v.is_number()) return Dump(v);
  } else {
    *wanted = "a string";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_object() || v.is_array()) return Dump(v);
  }
  return std::nullopt;
}

}  // namespace

bool RemoteValues::CheckText(const std::string& text, std::string* error) {
  Json root;
  if (!ReadBoundedJson(text, JsonLimits{}, &root, error)) return false;
  if (!root.is_object()) {
    *error = std::string("the text is a JSON ") + root.type_name() + ", not an object of keys";
    return false;
  }
  return true;
}

void RemoteValues::SetDefaults(const RemoteDefaults& defaults) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Merges: a key registered before takes the new default, the others stay.
  for (const auto& [key, value] : defaults) defaults_[key] = value;
}

void RemoteValues::StoreFetched(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces a text that was fetched but not yet activated.
  fetched_ = std::move(text);
}

bool RemoteValues::HasFetched() {
  std::lock_guard<std::mutex> lock(mutex_);
  return fetched_.has_value();
}

bool RemoteValues::Activate(std::vector<std::string>* warnings) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!fetched_) return false;
  Json root;
  std::string error;
  ReadBoundedJson(*fetched_, JsonLimits{}, &root, &error);  // checked when it was fetched
  // Keys in order, so the warnings come in that order and an object value's text does not
  // depend on how the server ordered its members.
  SortMembers(&root);
  // Cleared whatever comes of it, so a second call without a new fetch returns false.
  fetched_.reset();
  bool changed = false;
  if (!root.is_object()) return false;
  for (auto it = root.begin(); it != root.end(); ++it) {
    auto def = defaults_.find(it.key());
    const char* wanted = "";
    std::optional<std::string> text = Suited(it.value(), def == defaults_.end() ? nullptr : &def->second, &wanted);
    if (!text) {
      std::string shown = Dump(it.value());
      if (shown.size() > 60) shown = shown.substr(0, 60) + "...";
      warnings->push_back("remote config: \"" + it.key() + "\" is " + shown + ", not " + wanted +
                          "; keeping its value");
      continue;
    }
    // Compared as text, so going from 1 to 1.0 counts as a change.
    auto old = active_.find(it.key());
    if (old == active_.end() || old->second != *text) changed = true;
    active_[it.key()] = std::move(*text);
  }
  return changed;
}

std::string RemoteValues::Get(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An active value wins even when it is an empty string.
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return DefaultText(it->second);
  return "";
}

std::map<std::string, std::string> RemoteValues::Active() {
  std::lock_guard<std::mutex> lock(mutex_);
  return active_;
}

void RemoteValues::RestoreActive(std::map<std::string, std::string> active) {
  std::lock_guard<std::mutex> lock(mutex_);
  // What this launch activated already wins over what an earlier one stored.
  for (auto& [k, v] : active) active_.emplace(k, std::move(v));
}
