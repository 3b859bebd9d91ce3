// The reader of the stored analytics buffer ("FailedEvents"), on any stored text.
//
// Properties: a refused text gives an empty list and a reason; a list that reads is stored
// again as a text that reads back to the same events (a number that is not finite comes back
// as NaN, so numbers are compared by their text) and is stored again as the same text.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "fuzz/FuzzCheck.h"
#include "services/backend/FailedEvents.h"

namespace {

using fuzz::Require;

// Events with their numbers as stored text, where NaN equals NaN.
bool SameEvents(const std::vector<AnalyticEvent>& a, const std::vector<AnalyticEvent>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].paramNames != b[i].paramNames || a[i].paramValuesStr != b[i].paramValuesStr ||
        a[i].paramValuesNum.size() != b[i].paramValuesNum.size())
      return false;
    for (std::size_t k = 0; k < a[i].paramValuesNum.size(); ++k) {
      const float x = a[i].paramValuesNum[k], y = b[i].paramValuesNum[k];
      if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::Log::SetEcho(false);
  std::vector<AnalyticEvent> list = {{"sentinel", {}, {}, {}}};
  std::string error;
  if (!FailedEvents::FromStoredText(fuzz::Text(data, size), &list, &error)) {
    Require(list.empty(), "a refused text gives an empty list");
    Require(!error.empty(), "a refused text says why");
    engine::Log::Clear();
    return 0;
  }
  std::size_t dropped = 0;
  const std::string stored = FailedEvents::ToStoredText(list, &dropped);
  Require(stored.size() <= FailedEvents::kMaxStoredText, "the stored text fits its bound");
  std::vector<AnalyticEvent> again;
  Require(FailedEvents::FromStoredText(stored, &again, &error), "the stored list reads back");
  const std::vector<AnalyticEvent> kept(list.begin() + std::ptrdiff_t(dropped), list.end());
  Require(SameEvents(again, kept), "the stored list reads back to the same events, the oldest dropped first");
  Require(FailedEvents::ToStoredText(again) == stored, "storing it again gives the same text");
  engine::Log::Clear();
  return 0;
}
