#include "services/backend/FailedEvents.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "services/backend/BoundedJson.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kWrapperHead = "{\"list\":";  // 8 characters
constexpr std::size_t kHead = 8;

void AppendString(const std::string& s, std::string* out) {
  *out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendStrings(const std::vector<std::string>& v, std::string* out) {
  *out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) *out += ',';
    AppendString(v[i], out);
  }
  *out += ']';
}

// One event as the buffer has always stored it: the members in this order, each number as the
// library prints a float (the shortest text that reads back as the same float, with an exponent
// from a million up), null for one that is not finite. Written here rather than through a json
// value, whose numbers are doubles and would print as doubles do.
std::string EventText(const AnalyticEvent& e) {
  std::string out = "{\"name\":";
  AppendString(e.name, &out);
  out += ",\"paramNames\":";
  AppendStrings(e.paramNames, &out);
  out += ",\"paramValuesStr\":";
  AppendStrings(e.paramValuesStr, &out);
  out += ",\"paramValuesNum\":[";
  for (std::size_t i = 0; i < e.paramValuesNum.size(); ++i) {
    if (i) out += ',';
    const float f = e.paramValuesNum[i];
    if (std::isfinite(f)) {
      char text[32];
      out.append(text, nlohmann::detail::to_chars(text, text + sizeof text, f));
    } else {
      out += "null";
    }
  }
  out += "]}";
  return out;
}

// An absent or null member reads as empty; anything but an array of strings is refused.
bool ReadStrings(const Json& o, const char* member, std::vector<std::string>* out,
                 std::string* why) {
  const auto it = o.find(member);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_array()) {
    *why = std::string(member) + " is not a list";
    return false;
  }
  for (const Json& v : *it) {
    if (!v.is_string()) {
      *why = std::string(member) + " holds a value that is not a string";
      return false;
    }
    out->push_back(v.get<std::string>());
  }
  return true;
}

bool ReadNumbers(const Json& o, const char* member, std::vector<float>* out,
                 std::string* why) {
  const auto it = o.find(member);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_array()) {
    *why = std::string(member) + " is not a list";
    return false;
  }
  for (const Json& v : *it) {
    if (v.is_null()) {
      out->push_back(std::numeric_limits<float>::quiet_NaN());  // how a non-finite value is kept
    } else if (v.is_number()) {
      // Read as the float nearest the text (floatNumbers below): the very float EventText wrote.
      out->push_back(v.get<float>());
    } else {
      *why = std::string(member) + " holds a value that is not a number";
      return false;
    }
  }
  return true;
}

bool ReadEvent(const Json& o, AnalyticEvent* e, std::string* why) {
  if (!o.is_object()) {
    *why = "not an object";
    return false;
  }
  const auto name = o.find("name");
  if (name != o.end() && !name->is_null()) {
    if (!name->is_string()) {
      *why = "name is not a string";
      return false;
    }
    e->name = name->get<std::string>();
  }
  return ReadStrings(o, "paramNames", &e->paramNames, why) &&
         ReadStrings(o, "paramValuesStr", &e->paramValuesStr, why) &&
         ReadNumbers(o, "paramValuesNum", &e->paramValuesNum, why);
}

}  // namespace

std::string FailedEvents::ToStoredText(const std::vector<AnalyticEvent>& list,
                                       std::size_t* dropped) {
  std::vector<std::string> events;
  events.reserve(list.size());
  for (const AnalyticEvent& e : list) events.push_back(EventText(e));

  // Keep the newest events that fit: "[" + the events joined by "," + "]".
  std::size_t first = 0;
  std::size_t size = 2;
  for (std::size_t i = events.size(); i-- > 0;) {
    const std::size_t add = events[i].size() + (i + 1 < events.size() ? 1 : 0);
    if (size + add > kMaxStoredText) {
      first = i + 1;
      break;
    }
    size += add;
  }
  if (dropped) *dropped = first;

  std::string text;
  text.reserve(size);
  text += '[';
  for (std::size_t i = first; i < events.size(); ++i) {
    if (i > first) text += ',';
    text += events[i];
  }
  text += ']';
  return text;
}

bool FailedEvents::FromStoredText(std::string_view text, std::vector<AnalyticEvent>* out,
                                  std::string* error) {
  out->clear();
  if (text.size() > kMaxStoredText) {
    *error = "the stored text is " + std::to_string(text.size()) + " bytes, more than the " +
             std::to_string(kMaxStoredText) + " read";
    return false;
  }
  std::string wrapped;
  wrapped.reserve(text.size() + kHead + 1);
  wrapped.append(kWrapperHead).append(text).append("}");
  Json doc;
  JsonLimits limits;
  limits.maxBytes = wrapped.size();
  limits.maxDepth = kMaxDepth;
  limits.floatNumbers = true;
  if (!ReadBoundedJson(wrapped, limits, &doc, error)) return false;
  const auto list = doc.find("list");
  if (list == doc.end() || !list->is_array()) {
    *error = "the stored text is not a list";
    return false;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    AnalyticEvent e;
    std::string why;
    if (ReadEvent((*list)[i], &e, &why)) {
      out->push_back(std::move(e));
    } else {
      engine::Log::Warning("FailedEvents: buffered event " + std::to_string(i) +
                           " skipped: " + why);
    }
  }
  return true;
}
