/*
 * Turns the typed LogEvent overloads into lists of AnalyticsParameter and hands them to the
 * installed platform. The single-event forms pass through SendOne, which tests `initialized`,
 * while the array forms go through SendPaired; both paths meet in Send, the one place that calls
 * the platform's LogEvent. The platform is looked up afresh on each use and not stored, so a call
 * made without one has no effect beyond the log.
 */
#include "services/backend/RFirebaseAnalytics.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Log.h"

namespace {
std::unique_ptr<RFirebaseAnalytics>& Shared() {
  static std::unique_ptr<RFirebaseAnalytics> s;
  return s;
}
}  // namespace

RFirebaseAnalytics& RFirebaseAnalytics::Instance() {
  if (!Shared()) Shared() = std::make_unique<RFirebaseAnalytics>();
  return *Shared();
}

// Null until Instance has been called, which lets a caller test for readiness without creating the
// wrapper as a side effect.
RFirebaseAnalytics* RFirebaseAnalytics::Existing() { return Shared().get(); }
// The next Instance call makes a fresh object with `initialized` false, so Initialize has to run
// again. References taken before the reset dangle.
void RFirebaseAnalytics::ResetForLaunch() { Shared().reset(); }

void RFirebaseAnalytics::Initialize() {
  // Without a platform the flag stays false, so a later call can still succeed.
  if (initialized) return;
  std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current();
  if (!platform) {
    engine::Log::Warning("RFirebaseAnalytics: no backend installed; analytics stays off");
    return;
  }
  platform->SetAnalyticsCollectionEnabled(true);
  // Must be set before the login event: LogEvent goes through SendOne, which drops the event while
  // the flag is false.
  initialized = true;
  LogEvent(platform->LoginEventName());
}

void RFirebaseAnalytics::Send(const std::string& name,
                              const std::vector<AnalyticsParameter>& params) {
  // Logged before the platform is looked up, so this line shows that a send was attempted, not
  // that the event was taken.
  engine::Log::Info("LogEvent_" + name);
  std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current();
  if (!platform) return;
  if (std::optional<std::string> error = platform->LogEvent(name, params))
    engine::Log::Error("LogEvent_" + name + " failed: " + *error);
}

void RFirebaseAnalytics::SendOne(const std::string& name, std::vector<AnalyticsParameter> params) {
  if (initialized) Send(name, params);
}

void RFirebaseAnalytics::LogEvent(const std::string& name) { SendOne(name, {}); }
void RFirebaseAnalytics::LogEvent(const std::string& name, const std::string& p,
                                  const std::string& value) {
  SendOne(name, {{p, value}});
}
// Building a std::string from a null pointer is undefined behaviour, so null is sent as empty
// text.
void RFirebaseAnalytics::LogEvent(const std::string& name, const std::string& p,
                                  const char* value) {
  SendOne(name, {{p, std::string(value ? value : "")}});
}
void RFirebaseAnalytics::LogEvent(const std::string& name, const std::string& p, double value) {
  SendOne(name, {{p, value}});
}
void RFirebaseAnalytics::LogEvent(const std::string& name, const std::string& p, float value) {
  SendOne(name, {{p, static_cast<double>(value)}});
}
void RFirebaseAnalytics::LogEvent(const std::string& name, const std::string& p, int64_t value) {
  SendOne(name, {{p, value}});
}
// The parameter variant has no 32-bit alternative, so the cast names int64_t outright. The
// overload itself is needed too: an int converts equally well to int64_t, float or double, and the
// call would be ambiguous.
void RFirebaseAnalytics::LogEvent(const std::string& name, const std::string& p, int32_t value) {
  SendOne(name, {{p, static_cast<int64_t>(value)}});
}

// Pairs up to the shorter list: three names with two values log a warning and send two parameters.
// The branches must be `if constexpr`, because the numeric casts would not compile for
// std::string; float and double both take the last one.
template <class T>
void RFirebaseAnalytics::SendPaired(const std::string& name, const std::vector<std::string>& names,
                                    const std::vector<T>& values) {
  if (names.size() != values.size())
    engine::Log::Warning("LogEvent_" + name + ": " + std::to_string(names.size()) +
                         " parameter names for " + std::to_string(values.size()) +
                         " values; the unpaired ones are left out");
  std::vector<AnalyticsParameter> params;
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
    if constexpr (std::is_same_v<T, std::string>)
      params.push_back({names[i], values[i]});
    else if constexpr (std::is_same_v<T, int32_t>)
      params.push_back({names[i], static_cast<int64_t>(values[i])});
    else
      params.push_back({names[i], static_cast<double>(values[i])});
  }
  Send(name, params);
}

void RFirebaseAnalytics::LogEvent(const std::string& name, const std::vector<std::string>& n,
                                  const std::vector<std::string>& v) {
  SendPaired(name, n, v);
}
void RFirebaseAnalytics::LogEvent(const std::string& name, const std::vector<std::string>& n,
                                  const std::vector<double>& v) {
  SendPaired(name, n, v);
}
void RFirebaseAnalytics::LogEvent(const std::string& name, const std::vector<std::string>& n,
                                  const std::vector<float>& v) {
  SendPaired(name, n, v);
}
void RFirebaseAnalytics::LogEvent(const std::string& name, const std::vector<std::string>& n,
                                  const std::vector<int32_t>& v) {
  SendPaired(name, n, v);
}

void RFirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
  if (!initialized) return;
  engine::Log::Info("SetUserProperty_" + name + "_" + property);
  if (std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current())
    platform->SetUserProperty(name, property);
}

// Unlike a user property, the id is not written to the log.
void RFirebaseAnalytics::SetUserId(const std::string& id) {
  if (!initialized) return;
  if (std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current())
    platform->SetUserId(id);
}
