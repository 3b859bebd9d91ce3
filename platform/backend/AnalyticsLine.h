#pragma once
// One analytics event as it is written to analytics.jsonl and sent to the collector: one JSON
// object per line, members in this order:
//
//   {"time":"2026-05-28T20:26:40.000Z","name":"mission_pvp_count","params":{"pvp":5},
//    "user_id":"...","user_properties":{"name":"value"}}
//
// "time" is UTC with milliseconds; "params" holds the event's parameters by name (strings,
// whole numbers, numbers) and is {} for none; "user_id" and "user_properties" are present once
// the game has set them. A text that is not valid UTF-8 has its bad bytes replaced.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/backend/IBackendPlatform.h"

std::string AnalyticsLine(int64_t utcMicros, const std::string& name, const std::vector<AnalyticsParameter>& params,
                          const std::string& userId, const std::map<std::string, std::string>& userProperties);

// "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string Iso8601Utc(int64_t utcMicros);
