#include "platform/backend/AnalyticsLine.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// Days since 1970-01-01 -> civil date (Howard Hinnant's algorithm).
void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = int64_t(yoe) + era * 400 + (*m <= 2 ? 1 : 0);
}

}  // namespace

std::string Iso8601Utc(int64_t utcMicros) {
  const int64_t ms = utcMicros >= 0 ? utcMicros / 1000 : -((-utcMicros + 999) / 1000);
  const int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  const int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  const int64_t sod = secs - days * 86400;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, &y, &m, &d);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d.%03dZ", (long long)y, m, d, int(sod / 3600),
                int(sod / 60 % 60), int(sod % 60), int(ms - secs * 1000));
  return buf;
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
