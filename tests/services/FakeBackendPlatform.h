/*
 * Answers backend calls from memory: what callers send is recorded in public fields, and what they
 * get back comes from fields a test sets beforehand. An asynchronous request typically builds a
 * completion source, ends it through a private helper according to its outcome field, and returns
 * the source's task. Remote values move from the server map to the active map on activation, and a
 * read looks there first, then in the recorded defaults. No lock guards the fields, so a test and
 * the code it drives must not touch them from several threads at once.
 */
#pragma once
// An in-memory backend suite. Each asynchronous request answers as its Outcome says: at once
// (succeeded, faulted, cancelled) or never until the test ends it through the kept source.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "components/events/TaskCompletionSource.h"
#include "services/backend/IBackendPlatform.h"

class FakeBackendPlatform : public IBackendPlatform {
 public:
  // Only the dependency check and the fetch keep their source when Pending; the token, defaults
  // and permission requests then return a task that nothing here can end later.
  enum class Outcome { Succeed, Fault, Cancel, Pending };

  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> params;
  };

  // Dependency check.
  Outcome dependencyOutcome = Outcome::Succeed;
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  std::vector<TaskCompletionSource<DependencyStatus>> pendingChecks;
  int dependencyChecks = 0;

  // Analytics.
  bool collectionEnabled = false;
  std::vector<Event> events;
  // While set, LogEvent returns this error and records no event.
  std::optional<std::string> logEventError;
  std::vector<std::pair<std::string, std::string>> userProperties;

  // Installations.
  Outcome tokenOutcome = Outcome::Succeed;

  // Remote configuration.
  Outcome defaultsOutcome = Outcome::Succeed;
  Outcome fetchOutcome = Outcome::Succeed;
  // Handed out as it stands: fetchOutcome does not change it, so a test of a failed fetch sets
  // both.
  RemoteFetchInfo fetchInfo{RemoteFetchStatus::Success, RemoteFetchFailure::None};
  std::vector<TaskCompletionSource<>> pendingFetches;
  std::vector<RemoteDefaults> defaultsSet;
  std::map<std::string, std::string> server;  // what a fetch brings
  std::map<std::string, std::string> active;  // what activation made active
  bool remoteAnswers = true;                  // false: reads fail (service not ready)
  int fetches = 0, activations = 0;
  // Stays at -1 until the first fetch.
  double lastCacheExpiry = -1;

  // Messaging.
  Outcome permissionOutcome = Outcome::Succeed;
  // Used only when permissionOutcome is Fault.
  std::vector<TaskError> permissionErrors;
  // Empty until SetMessagingHandlers runs; calling an empty std::function throws
  // std::bad_function_call.
  std::function<void(const PushMessage&)> onMessage;
  std::function<void(const std::string&)> onToken;

  Task<DependencyStatus> CheckAndFixDependenciesAsync() override {
    ++dependencyChecks;
    TaskCompletionSource<DependencyStatus> s;
    if (dependencyOutcome == Outcome::Pending) pendingChecks.push_back(s);
    End(s, dependencyOutcome, dependencyStatus);
    return s.GetTask();
  }

  void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
  std::optional<std::string> LogEvent(const std::string& name,
                                      const std::vector<AnalyticsParameter>& params) override {
    if (logEventError) return logEventError;
    events.push_back({name, params});
    return std::nullopt;
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    userProperties.emplace_back(name, value);
  }
  void SetUserId(const std::string&) override {}

  Task<std::string> GetInstallationTokenAsync() override {
    TaskCompletionSource<std::string> s;
    End(s, tokenOutcome, std::string("secret-installation-token"));
    return s.GetTask();
  }

  Task<> SetRemoteDefaultsAsync(const RemoteDefaults& defaults) override {
    defaultsSet.push_back(defaults);
    TaskCompletionSource<> s;
    EndVoid(s, defaultsOutcome);
    return s.GetTask();
  }
  Task<> FetchRemoteAsync(double cacheExpirySeconds) override {
    ++fetches;
    lastCacheExpiry = cacheExpirySeconds;
    TaskCompletionSource<> s;
    if (fetchOutcome == Outcome::Pending) pendingFetches.push_back(s);
    EndVoid(s, fetchOutcome);
    return s.GetTask();
  }
  RemoteFetchInfo LastFetchInfo() const override { return fetchInfo; }
  Task<bool> ActivateRemoteAsync() override {
    ++activations;
    // Merges rather than replaces: after activating {a} and then a server map holding only {b},
    // both a and b are active.
    for (const auto& [k, v] : server) active[k] = v;
    TaskCompletionSource<bool> s;
    // True whenever the server map has entries, even if an earlier activation already made the
    // same values active.
    s.SetResult(!server.empty());
    return s.GetTask();
  }
  std::optional<std::string> GetRemoteValue(const std::string& key) const override {
    if (!remoteAnswers) return std::nullopt;
    if (auto it = active.find(key); it != active.end()) return it->second;
    // Newest defaults win: if one call set a key to 1 and a later one set it to 2, the read gives
    // "2".
    for (auto d = defaultsSet.rbegin(); d != defaultsSet.rend(); ++d)
      for (const auto& [k, v] : *d)
        if (k == key) return Text(v);
    // A key found nowhere still counts as an answered read, unlike the nullopt returned when
    // remoteAnswers is false.
    return std::string();
  }

  void SetMessagingHandlers(std::function<void(const PushMessage&)> m,
                            std::function<void(const std::string&)> t) override {
    onMessage = std::move(m);
    onToken = std::move(t);
  }
  Task<> RequestNotificationPermissionAsync() override {
    TaskCompletionSource<> s;
    // Handled apart from EndVoid so that the task carries the test's own error list instead of the
    // fixed message.
    if (permissionOutcome == Outcome::Fault) {
      s.SetException(permissionErrors);
      return s.GetTask();
    }
    EndVoid(s, permissionOutcome);
    return s.GetTask();
  }

  // Names of the events sent, in order.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const Event& e : events) out.push_back(e.name);
    return out;
  }

  // Gives defaults the text form that server values already have. Doubles get six decimals from
  // std::to_string, so 0.5 reads "0.500000", and an int64_t 5 reads "5".
  static std::string Text(const RemoteDefaultValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const int64_t* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) return std::to_string(*d);
    return std::get<std::string>(v);
  }

 private:
  // Ends the source at once, or leaves it open for Pending. The value is used only on success.
  template <class T, class V>
  static void End(TaskCompletionSource<T>& s, Outcome o, V value) {
    switch (o) {
      case Outcome::Succeed: s.SetResult(std::move(value)); break;
      case Outcome::Fault: s.SetException("backend request failed"); break;
      case Outcome::Cancel: s.SetCanceled(); break;
      case Outcome::Pending: break;
    }
  }
  // Separate from End because a source without a result type takes no value in SetResult.
  static void EndVoid(TaskCompletionSource<>& s, Outcome o) {
    switch (o) {
      case Outcome::Succeed: s.SetResult(); break;
      case Outcome::Fault: s.SetException("backend request failed"); break;
      case Outcome::Cancel: s.SetCanceled(); break;
      case Outcome::Pending: break;
    }
  }
};
