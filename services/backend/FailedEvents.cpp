#include "services/backend/FailedEvents.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "services/backend/BoundedJson.h"

namespace {

// Members in declaration order, numbers held as float so they print as the shortest text that
// reads back as the same float.
using BufferJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                        std::int64_t, std::uint64_t, float>;

constexpr const char* kWrapperHead = "{\"list\":";  // 8 characters
constexpr std::size_t kHead = 8;

BufferJson Strings(const std::vector<std::string>& v) {
  BufferJson a = BufferJson::array();
  for (const std::string& s : v) a.push_back(s);
  return a;
}

BufferJson ToJson(const AnalyticEvent& e) {
  BufferJson o = BufferJson::object();
  o["name"] = e.name;
  o["paramNames"] = Strings(e.paramNames);
  o["paramValuesStr"] = Strings(e.paramValuesStr);
  BufferJson nums = BufferJson::array();
  for (float f : e.paramValuesNum) {
    if (std::isfinite(f))
      nums.push_back(f);
    else
      nums.push_back(nullptr);
  }
  o["paramValuesNum"] = std::move(nums);
  return o;
}

std::string Dump(const BufferJson& j) {
  return j.dump(-1, ' ', false, BufferJson::error_handler_t::replace);
}

// An absent or null member reads as empty; anything but an array of strings is refused.
bool ReadStrings(const BufferJson& o, const char* member, std::vector<std::string>* out,
                 std::string* why) {
  const auto it = o.find(member);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_array()) {
    *why = std::string(member) + " is not a list";
    return false;
  }
  for (const BufferJson& v : *it) {
    if (!v.is_string()) {
      *why = std::string(member) + " holds a value that is not a string";
      return false;
    }
    out->push_back(v.get<std::string>());
  }
  return true;
}

bool ReadNumbers(const BufferJson& o, const char* member, std::vector<float>* out,
                 std::string* why) {
  const auto it = o.find(member);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_array()) {
    *why = std::string(member) + " is not a list";
    return false;
  }
  for (const BufferJson& v : *it) {
    if (v.is_null()) {
      out->push_back(std::numeric_limits<float>::quiet_NaN());  // how a non-finite value is kept
    } else if (v.is_number()) {
      out->push_back(v.get<float>());
    } else {
      *why = std::string(member) + " holds a value that is not a number";
      return false;
    }
  }
  return true;
}

bool ReadEvent(const BufferJson& o, AnalyticEvent* e, std::string* why) {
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
  std::vector<BufferJson> events;
  events.reserve(list.size());
  for (const AnalyticEvent& e : list) events.push_back(ToJson(e));

  // Keep the newest events that fit: "[" + the events joined by "," + "]".
  std::size_t first = 0;
  std::size_t size = 2;
  for (std::size_t i = events.size(); i-- > 0;) {
    const std::size_t add = Dump(events[i]).size() + (i + 1 < events.size() ? 1 : 0);
    if (size + add > kMaxStoredText) {
      first = i + 1;
      break;
    }
    size += add;
  }
  if (dropped) *dropped = first;

  BufferJson wrapper = BufferJson::object();
  BufferJson& array = wrapper["list"] = BufferJson::array();
  for (std::size_t i = first; i < events.size(); ++i) array.push_back(std::move(events[i]));
  const std::string text = Dump(wrapper);
  return text.substr(kHead, text.size() - kHead - 1);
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
  BufferJson doc;
  JsonLimits limits;
  limits.maxBytes = wrapped.size();
  limits.maxDepth = kMaxDepth;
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
