#pragma once
// A thin wrapper of the backend's analytics service: one shared instance, started by the backend
// bootstrap (RFirebaseManager). The single-event forms send only once it is initialised; the
// array forms send whether or not it is. Each send is logged as "LogEvent_<name>".
#include <cstdint>
#include <string>
#include <vector>

#include "services/backend/IBackendPlatform.h"

class RFirebaseAnalytics {
 public:
  static RFirebaseAnalytics& Instance();
  // The shared instance if it was made (never makes one).
  static RFirebaseAnalytics* Existing();
  static void ResetForLaunch();

  bool initialized = false;

  // Once: enables collection, sets `initialized`, logs the suite's login event.
  void Initialize();

  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& parameterName,
                const std::string& value);
  void LogEvent(const std::string& name, const std::string& parameterName, const char* value);
  void LogEvent(const std::string& name, const std::string& parameterName, double value);
  void LogEvent(const std::string& name, const std::string& parameterName, float value);
  void LogEvent(const std::string& name, const std::string& parameterName, int64_t value);
  void LogEvent(const std::string& name, const std::string& parameterName, int32_t value);

  // Names and values paired by index (a surplus on either side is left out, with a warning).
  void LogEvent(const std::string& name, const std::vector<std::string>& paramNames,
                const std::vector<std::string>& paramValues);
  void LogEvent(const std::string& name, const std::vector<std::string>& paramNames,
                const std::vector<double>& paramValues);
  void LogEvent(const std::string& name, const std::vector<std::string>& paramNames,
                const std::vector<float>& paramValues);
  void LogEvent(const std::string& name, const std::vector<std::string>& paramNames,
                const std::vector<int32_t>& paramValues);

  void SetUserProperty(const std::string& name, const std::string& property);
  void SetUserId(const std::string& id);

 private:
  void SendOne(const std::string& name, std::vector<AnalyticsParameter> params);
  void Send(const std::string& name, const std::vector<AnalyticsParameter>& params);
  template <class T>
  void SendPaired(const std::string& name, const std::vector<std::string>& names,
                  const std::vector<T>& values);
};
