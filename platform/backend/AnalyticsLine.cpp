#include "platform/backend/AnalyticsLine.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"

std::string Iso8601Utc(int64_t utcMicros) {
  const int64_t ms = utcMicros >= 0 ? utcMicros / 1000 : -((-utcMicros + 999) / 1000);
  const int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  // The clock's own calendar formats the date and time; the milliseconds and zone follow.
  char tail[16];
  std::snprintf(tail, sizeof tail, ".%03dZ", int(ms - secs * 1000));
  return engine::Clock::FormatLocal(secs * 1000000) + tail;
}

std::string AnalyticsLine(int64_t utcMicros, const std::string& name, const std::vector<AnalyticsParameter>& params,
                          const std::string& userId, const std::map<std::string, std::string>& userProperties) {
  // An ordered object keeps the members in the documented order.
  nlohmann::ordered_json line;
  line["time"] = Iso8601Utc(utcMicros);
  line["name"] = name;
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& a : params) {
    if (const std::string* s = std::get_if<std::string>(&a.value))
      p[a.name] = *s;
    else if (const int64_t* i = std::get_if<int64_t>(&a.value))
      p[a.name] = *i;
    else {
      const double v = std::get<double>(a.value);
      if (std::isfinite(v))
        p[a.name] = v;
      else
        p[a.name] = nullptr;  // JSON has no infinity or NaN
    }
  }
  line["params"] = std::move(p);
  if (!userId.empty()) line["user_id"] = userId;
  if (!userProperties.empty()) line["user_properties"] = userProperties;
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
