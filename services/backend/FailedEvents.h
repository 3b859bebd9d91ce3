#pragma once
// The stored form of the analytics buffer, under the key "FailedEvents" of the key-value store.
//
// Form (kept exactly, existing saves are read by it): a JSON array with one object per buffered
// event in list order, each object with the members "name", "paramNames", "paramValuesStr",
// "paramValuesNum" in that order, no blanks:
//     [{"name":"a","paramNames":["p"],"paramValuesStr":[],"paramValuesNum":[5.0]}]
// A missing string is written as "" and a missing array as []; an empty list is []. The text is
// what serialising the wrapper {"list":[...]} gives with its first 8 characters ({"list":) and
// its last one (}) cut off, and it is read back by wrapping it the same way. Numbers are written
// as the shortest text that reads back as the same single-precision value (5.0, 0.1, and past
// seven digits the exponent form, 1.234567e+06); a value that is not finite is written as null
// and read back as NaN.
//
// Bounds: a stored text over kMaxStoredText bytes or nested deeper than kMaxDepth is refused as
// unreadable; when writing, the oldest events are dropped until the text fits.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend/AnalyticEvent.h"

struct FailedEvents {
  static constexpr const char* FAILED_EVENTS = "FailedEvents";
  static constexpr std::size_t kMaxStoredText = 1u << 20;
  static constexpr int kMaxDepth = 8;  // the form itself needs 4 with the wrapper

  // The stored text of `list`. When it would exceed kMaxStoredText the oldest events are left
  // out; *dropped (when given) tells how many.
  static std::string ToStoredText(const std::vector<AnalyticEvent>& list,
                                  std::size_t* dropped = nullptr);
  // False, with *error set and *out empty, when the text is not a readable list. A readable list
  // keeps every well-formed event; a malformed one is skipped with a warning line.
  static bool FromStoredText(std::string_view text, std::vector<AnalyticEvent>* out,
                             std::string* error);
};
