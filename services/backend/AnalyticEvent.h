#pragma once
// An analytics event kept back because it could not be sent (see FailedEvents for its stored
// form). At most one of the two value arrays is filled; an event without parameters has both
// empty and no names.
#include <string>
#include <vector>

struct AnalyticEvent {
  std::string name;
  std::vector<std::string> paramNames;
  std::vector<std::string> paramValuesStr;
  std::vector<float> paramValuesNum;  // single precision, as buffered

  bool operator==(const AnalyticEvent&) const = default;
};
