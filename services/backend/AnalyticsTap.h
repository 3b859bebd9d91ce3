#pragma once
// A backend that keeps the analytics events it was given where the automation driver can read
// them (`events`). The driver finds it on the installed suite (BackendPlatform::Current). Main
// thread only.
#include <string>
#include <vector>

class IAnalyticsTap {
 public:
  virtual ~IAnalyticsTap() = default;
  // The events taken since the last call, oldest first, each as its JSON line.
  virtual std::vector<std::string> TakeRecentEvents() = 0;
};
