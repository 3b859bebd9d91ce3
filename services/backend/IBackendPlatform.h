#pragma once
// What the game's backend layer needs of the hosted backend suite: the dependency check,
// analytics, the installation token, remote configuration and push messaging. A platform
// installs one implementation with BackendPlatform::Use at start-up; without one the suite
// counts as unavailable (its dependency check fails) and the game runs without it.
//
// Threads: every operation is called on the game's main thread and must return at once; nothing
// may wait for the network. The asynchronous ones return a Task that the implementation ends from
// any thread (TaskCompletionSource); the game polls it once a frame on the main thread. The
// messaging handlers may be called on any thread.
//
// Errors: nothing throws. A failed request ends its Task faulted with the error texts (with the
// suite's own code in TaskError::code where it has one); a failed synchronous call returns its
// error text.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "components/events/Task.h"

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus s);

// One analytics event parameter. 32-bit values travel as 64-bit integers, floats as doubles.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double, int64_t> value;
  bool operator==(const AnalyticsParameter&) const = default;
};

// A remote-configuration default: registered as the key's value until a fetched one is active.
using RemoteDefaultValue = std::variant<bool, int64_t, double, std::string>;
// In registration order.
using RemoteDefaults = std::vector<std::pair<std::string, RemoteDefaultValue>>;

enum class RemoteFetchStatus { Success, Failure, Pending };
enum class RemoteFetchFailure { None, Error, Throttled, Invalid };
struct RemoteFetchInfo {
  RemoteFetchStatus status = RemoteFetchStatus::Pending;
  RemoteFetchFailure failure = RemoteFetchFailure::None;  // set with Failure
};

// An incoming push message.
struct PushMessage {
  std::string from;
  std::string messageId;
  std::string title;
  std::string body;
  std::map<std::string, std::string> data;
};

class IBackendPlatform {
 public:
  virtual ~IBackendPlatform() = default;

  // Checks (and where possible fixes) what the suite needs on this device.
  virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;

  // Analytics.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  // Error text when the event could not be taken, nullopt when it was.
  virtual std::optional<std::string> LogEvent(const std::string& name,
                                              const std::vector<AnalyticsParameter>& params) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  // The suite's predefined login event.
  virtual std::string LoginEventName() const { return "login"; }

  // Installations: the token identifying this installation.
  virtual Task<std::string> GetInstallationTokenAsync() = 0;

  // Remote configuration. Values are text; the game converts them to the types it reads.
  virtual Task<> SetRemoteDefaultsAsync(const RemoteDefaults& defaults) = 0;
  virtual Task<> FetchRemoteAsync(double cacheExpirySeconds) = 0;
  virtual RemoteFetchInfo LastFetchInfo() const = 0;
  // True when fetched values became active.
  virtual Task<bool> ActivateRemoteAsync() = 0;
  // The active value of `key` (activated, else the registered default, else ""), or nullopt
  // when the service cannot answer (not ready yet).
  virtual std::optional<std::string> GetRemoteValue(const std::string& key) const = 0;

  // Messaging. The handlers are called on any thread; an empty one unsubscribes.
  virtual void SetMessagingHandlers(std::function<void(const PushMessage&)> onMessage,
                                    std::function<void(const std::string& token)> onToken) = 0;
  virtual Task<> RequestNotificationPermissionAsync() = 0;
};

// The installed suite. Installed by the platform at start-up, on the main thread.
class BackendPlatform {
 public:
  static void Use(std::shared_ptr<IBackendPlatform> platform);
  static std::shared_ptr<IBackendPlatform> Current();
};
