#pragma once
// The game's own backend suite, for platforms without a hosted one: remote configuration fetched
// from an address of the settings (native: libcurl, also file://; web: the browser's fetch, by
// default remote-config.json next to the page), analytics appended to analytics.jsonl in the
// data directory and sent to a collector (AnalyticsLog), and an installation id kept in the data
// directory. It has no push service: the messaging handlers are kept but never called, and the
// notification permission is granted (web: refused when the browser blocks notifications).
//
// Every operation returns at once; the asynchronous ones end their Task from the backend's
// threads (the page's timers on the web). Nothing on the start-up path touches the network: the
// dependency check only reads what the data directory holds.
//
// Stored in the data directory besides the analytics files:
//   installation-id            32 hex digits, made at the first launch
//   remote-config-active.json  the activated values, a JSON object of key -> text, read back at
//                              the next launch (activated values last until replaced)
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/RemoteValues.h"
#include "services/backend/AnalyticsTap.h"
#include "services/backend/IBackendPlatform.h"

class AnalyticsLog;
class BackendNotices;
class HttpClient;
class Worker;

class LocalBackend : public IBackendPlatform, public IAnalyticsTap {
 public:
  static constexpr const char* kInstallationFile = "installation-id";
  static constexpr const char* kActiveConfigFile = "remote-config-active.json";
  static constexpr const char* kWebDefaultConfigUrl = "remote-config.json";
  static constexpr std::size_t kRecentEvents = 1000;  // kept for the driver's `events`

  struct Options {
    std::string dataDir;  // empty: nothing is kept on disk
    std::string remoteConfigUrl;
    double remoteConfigTimeoutSeconds = 4.0;
    std::string collectorUrl;
    double uploadIntervalSeconds = 30.0;
    int64_t analyticsFileBytes = 4 * 1024 * 1024;
    bool lockstep = false;  // requests that need no network end before the call returns
  };

  static std::shared_ptr<LocalBackend> Create(Options options);
  ~LocalBackend() override;

  Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  std::optional<std::string> LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& id) override;
  Task<std::string> GetInstallationTokenAsync() override;
  Task<> SetRemoteDefaultsAsync(const RemoteDefaults& defaults) override;
  Task<> FetchRemoteAsync(double cacheExpirySeconds) override;
  RemoteFetchInfo LastFetchInfo() const override;
  Task<bool> ActivateRemoteAsync() override;
  std::optional<std::string> GetRemoteValue(const std::string& key) const override;
  void SetMessagingHandlers(std::function<void(const PushMessage&)> onMessage,
                            std::function<void(const std::string& token)> onToken) override;
  Task<> RequestNotificationPermissionAsync() override;

  std::vector<std::string> TakeRecentEvents() override;

  // Waits (at most `maxSeconds`) until the backend's threads have nothing due, then writes
  // their log lines: the headless driver's way to stay in step.
  bool Settle(double maxSeconds);
  // The page is going away: analytics waiting for the collector go now.
  void Flush();
  AnalyticsLog& analytics() { return *log_; }

 private:
  explicit LocalBackend(Options options);
  std::string ConfigUrl() const;
  std::string Path(const char* name) const { return options_.dataDir + "/" + name; }
  // The id kept in the data directory (made there at the first launch). Backend thread.
  std::string InstallationId();
  void RestoreActiveConfig();
  void StoreActiveConfig(std::map<std::string, std::string> active);

  // The threads' jobs use the backend itself: the destructor ends them (the HTTP client's, the
  // worker, the analytics log) before any member goes, and only the main thread destroys it.
  const Options options_;
  std::shared_ptr<BackendNotices> notices_;
  mutable RemoteValues remote_;
  std::atomic<bool> ready_{false};  // the dependency check has run: remote reads answer
  mutable std::mutex fetchMutex_;
  RemoteFetchInfo fetchInfo_;  // pending until a fetch ends
  double lastFetchSeconds_ = -1;  // steady time of the last successful fetch

  // Main thread only.
  bool collecting_ = true;
  std::string userId_;
  std::map<std::string, std::string> userProperties_;
  std::deque<std::string> recent_;
  std::function<void(const PushMessage&)> onMessage_;
  std::function<void(const std::string&)> onToken_;

  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<AnalyticsLog> log_;
  std::unique_ptr<Worker> worker_;  // the check, the installation id, the stored configuration
};
