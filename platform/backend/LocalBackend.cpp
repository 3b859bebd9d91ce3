/*
 * Joins the game's main thread to three helpers: a worker for file jobs, an HTTP client for remote
 * values and a log for analytics lines. The asynchronous methods return a Task and end it through
 * a TaskCompletionSource, on the spot or in a helper's callback. Remote values go from fetch to
 * activation to a JSON file, which the dependency check of the next launch restores; reads answer
 * nullopt until that check has run. Jobs post their warnings to the shared notices, which the main
 * thread's calls drain.
 */
#include "platform/backend/LocalBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "components/events/TaskCompletionSource.h"
#include "engine/Clock.h"
#include "engine/Resources.h"
#include "engine/Log.h"
#include "platform/backend/AnalyticsLine.h"
#include "platform/backend/AnalyticsLog.h"
#include "platform/backend/BackendNotices.h"
#include "platform/backend/HttpClient.h"
#include "platform/worker/Worker.h"
#include "services/backend/BoundedJson.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#endif

namespace {

using Json = nlohmann::ordered_json;

#ifdef __EMSCRIPTEN__
// The installation id lives beside the save in localStorage, under a key of its own.
EM_JS(char*, lifter_installation_id, (const char* fresh), {
  var key = "lifter.installation";
  var id = fresh ? UTF8ToString(fresh) : "";
  try {
    // Only a stored value in the form FreshId makes is reused; anything else is overwritten. If
    // localStorage throws, id still holds the fresh value, so the caller gets a usable one.
    var kept = window.localStorage.getItem(key);
    if (kept && /^[0-9a-f]{32}$/.test(kept)) id = kept;
    else window.localStorage.setItem(key, id);
  } catch (e) {
  }
  var n = lengthBytesUTF8(id) + 1;
  var p = _malloc(n);
  stringToUTF8(id, p, n);
  return p;
});
EM_JS(int, lifter_notifications_blocked, (), {
  try {
    // Only an outright denial counts: a browser without Notification, or a permission not yet
    // decided, gives 0.
    return typeof Notification !== "undefined" && Notification.permission === "denied" ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
#endif

// A steady clock, so that setting the system's date cannot make an old fetch look fresh.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Two 64-bit draws, each printed as 16 zero-padded digits, give the 32 characters IsId asks for.
// The time is mixed into the seed because the standard lets random_device be deterministic.
std::string FreshId() {
  std::random_device device;
  std::mt19937_64 bits((uint64_t(device()) << 32) ^ device() ^ uint64_t(engine::Clock::NowUtcMicros()));
  char buf[40];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", (unsigned long long)bits(), (unsigned long long)bits());
  return buf;
}

bool IsId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Written whole or not at all: a temporary file renamed over the old one.
bool WriteFileAtomically(const std::string& path, const std::string& text) {
  // The temporary lies in the same directory because a rename cannot be counted on across file
  // systems.
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The calls stand left of && so that they run even after a failure; with ok first, a short write
  // would skip fclose and leak the handle. Both results count, since buffered data can still fail
  // to reach the file here.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

// Event names the way analytics suites take them: letters, digits and underscores.
bool GoodEventName(const std::string& name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

// The constructor is private, out of make_shared's reach, hence the plain new.
std::shared_ptr<LocalBackend> LocalBackend::Create(Options options) {
  return std::shared_ptr<LocalBackend>(new LocalBackend(std::move(options)));
}

LocalBackend::LocalBackend(Options options)
    : options_(std::move(options)), notices_(std::make_shared<BackendNotices>()) {
  http_ = std::make_unique<HttpClient>();
  AnalyticsLog::Options log;
  log.dir = options_.dataDir;
  log.maxFileBytes = options_.analyticsFileBytes;
  log.collectorUrl = options_.collectorUrl;
  log.uploadIntervalSeconds = options_.uploadIntervalSeconds;
  log_ = std::make_unique<AnalyticsLog>(log, notices_);
  worker_ = std::make_unique<Worker>("backend", options_.lockstep);
}

// The order matters: HTTP callbacks and worker jobs capture this and post notices, so both end
// before the members go. The drain comes last to bring out what was posted during the shutdown.
LocalBackend::~LocalBackend() {
  http_.reset();           // a fetch under way is abandoned
  worker_->Stop(true);     // a configuration being stored is written
  log_.reset();            // the last lines are written and offered to the collector
  notices_->Drain();
}

// Only the web has a fallback address; elsewhere an empty setting comes back empty and
// FetchRemoteAsync fails on it.
std::string LocalBackend::ConfigUrl() const {
#ifdef __EMSCRIPTEN__
  if (options_.remoteConfigUrl.empty()) return kWebDefaultConfigUrl;
#endif
  return options_.remoteConfigUrl;
}

// ---- start-up -------------------------------------------------------------------------------

Task<DependencyStatus> LocalBackend::CheckAndFixDependenciesAsync() {
  TaskCompletionSource<DependencyStatus> done;
  worker_->Post([this, done]() mutable {
    RestoreActiveConfig();
    // Set after the restore: any earlier, GetRemoteValue could answer with a default while the
    // stored value was still being read.
    ready_ = true;
    done.SetResult(DependencyStatus::Available);
  });
  return done.GetTask();
}

Task<std::string> LocalBackend::GetInstallationTokenAsync() {
  TaskCompletionSource<std::string> done;
  // InstallationId reads and may write a file, so it runs as a worker job.
  worker_->Post([this, done]() mutable { done.SetResult(InstallationId()); });
  return done.GetTask();
}

std::string LocalBackend::InstallationId() {
  std::string id = FreshId();
#ifdef __EMSCRIPTEN__
  // The string was allocated with _malloc on the JavaScript side and is freed here once copied.
  if (char* kept = lifter_installation_id(id.c_str())) {
    if (IsId(kept)) id = kept;
    free(kept);
  }
#else
  if (options_.dataDir.empty()) return id;  // this run only
  const std::string path = Path(kInstallationFile);
  std::string kept;
  // Only the first 32 characters are checked, so the newline written after the id does no harm. A
  // missing, short or malformed id is replaced by the fresh one.
  if (engine::Resources::ReadFile(path, &kept) && IsId(kept.substr(0, 32)))
    id = kept.substr(0, 32);
  else if (!WriteFileAtomically(path, id + "\n"))
    notices_->Post(engine::LogLevel::Warning,
                   "backend: cannot keep the installation id in " + path + "; it lasts this run only");
#endif
  return id;
}

// ---- analytics ------------------------------------------------------------------------------

void LocalBackend::SetAnalyticsCollectionEnabled(bool enabled) { collecting_ = enabled; }

std::optional<std::string> LocalBackend::LogEvent(const std::string& name,
                                                  const std::vector<AnalyticsParameter>& params) {
  notices_->Drain();
  if (!GoodEventName(name))
    return "analytics: \"" + name + "\" is not an event name (1 to 100 letters, digits or underscores)";
  for (const AnalyticsParameter& p : params)
    if (!GoodEventName(p.name))
      return "analytics: event \"" + name + "\" has a parameter named \"" + p.name +
             "\" (1 to 100 letters, digits or underscores)";
  // Tested after the names, so a bad name is reported even while collection is off. A dropped
  // event reaches neither recent_ nor the log.
  if (!collecting_) return std::nullopt;
  // The user id and properties go into the line now; changing them later does not alter events
  // already logged.
  std::string line = AnalyticsLine(engine::Clock::NowUtcMicros(), name, params, userId_, userProperties_);
  // A copy for TakeRecentEvents, made before the line is moved into the log. The 1001st line
  // pushes out the oldest.
  recent_.push_back(line);
  if (recent_.size() > kRecentEvents) recent_.pop_front();
  log_->Append(std::move(line));
  return std::nullopt;
}

// An empty value removes the property instead of storing an empty text.
void LocalBackend::SetUserProperty(const std::string& name, const std::string& value) {
  if (value.empty())
    userProperties_.erase(name);
  else
    userProperties_[name] = value;
}

void LocalBackend::SetUserId(const std::string& id) { userId_ = id; }

std::vector<std::string> LocalBackend::TakeRecentEvents() {
  std::vector<std::string> out(recent_.begin(), recent_.end());
  recent_.clear();
  return out;
}

// ---- remote configuration -------------------------------------------------------------------

Task<> LocalBackend::SetRemoteDefaultsAsync(const RemoteDefaults& defaults) {
  // Activation judges fetched values by the defaults held at that moment, so register them before
  // ActivateRemoteAsync.
  remote_.SetDefaults(defaults);
  TaskCompletionSource<> done;
  done.SetResult();
  return done.GetTask();
}

Task<> LocalBackend::FetchRemoteAsync(double cacheExpirySeconds) {
  notices_->Drain();
  TaskCompletionSource<> done;
  const std::string url = ConfigUrl();
  {
    // The HTTP callback writes the same fields, hence the lock. It is released before GetAsync, so
    // a callback that ran during that call could still take it.
    std::lock_guard<std::mutex> lock(fetchMutex_);
    // With an expiry of 3600 and a success 100 seconds ago, the Task succeeds and nothing is sent.
    // An expiry of 0 skips this shortcut, as does -1 in lastFetchSeconds_, which stands until a
    // first success.
    if (cacheExpirySeconds > 0 && lastFetchSeconds_ >= 0 && SteadySeconds() - lastFetchSeconds_ < cacheExpirySeconds) {
      done.SetResult();  // what was fetched is fresh enough
      return done.GetTask();
    }
    if (url.empty()) {
      fetchInfo_ = RemoteFetchInfo{RemoteFetchStatus::Failure, RemoteFetchFailure::Error};
      done.SetException("no remote configuration address is set");
      return done.GetTask();
    }
    // Set before the request starts, so it cannot overwrite the callback's result.
    fetchInfo_ = RemoteFetchInfo{RemoteFetchStatus::Pending, RemoteFetchFailure::None};
  }
  http_->GetAsync(url, options_.remoteConfigTimeoutSeconds, [this, done, url](HttpResponse r) mutable {
    std::string why = r.error;
    // A reply that arrives but is not a JSON object counts as a failure: it is not stored, and a
    // text fetched earlier stays ready for activation.
    if (r.ok && !RemoteValues::CheckText(r.body, &why)) r.ok = false;
    {
      std::lock_guard<std::mutex> lock(fetchMutex_);
      fetchInfo_ = r.ok ? RemoteFetchInfo{RemoteFetchStatus::Success, RemoteFetchFailure::None}
                              : RemoteFetchInfo{RemoteFetchStatus::Failure, RemoteFetchFailure::Error};
      if (r.ok) lastFetchSeconds_ = SteadySeconds();
    }
    if (r.ok) {
      // Stored before the Task ends, so a continuation that activates straight away finds the
      // text.
      remote_.StoreFetched(std::move(r.body));
      done.SetResult();
    } else {
      notices_->Post(engine::LogLevel::Info, "remote config: " + url + ": " + why);
      done.SetException("remote configuration from " + url + ": " + why);
    }
  });
  return done.GetTask();
}

RemoteFetchInfo LocalBackend::LastFetchInfo() const {
  std::lock_guard<std::mutex> lock(fetchMutex_);
  return fetchInfo_;
}

Task<bool> LocalBackend::ActivateRemoteAsync() {
  // Read first, because Activate uses up the fetched text. The Task tells whether there was a text
  // to activate, not whether a value changed.
  const bool fetched = remote_.HasFetched();
  std::vector<std::string> warnings;
  const bool changed = remote_.Activate(&warnings);
  for (const std::string& w : warnings) engine::Log::Warning(w);
  // An activation that changes nothing leaves the file alone.
  if (changed && !options_.dataDir.empty()) StoreActiveConfig(remote_.Active());
  TaskCompletionSource<bool> done;
  done.SetResult(fetched);
  return done.GetTask();
}

std::optional<std::string> LocalBackend::GetRemoteValue(const std::string& key) const {
  // nullopt means the check has not finished; afterwards an unknown key gives an empty string
  // instead.
  if (!ready_) return std::nullopt;
  return remote_.Get(key);
}

void LocalBackend::RestoreActiveConfig() {
  if (options_.dataDir.empty()) return;
  std::string text;
  // An unreadable file, as before anything was first stored, passes without a notice.
  if (!engine::Resources::ReadFile(Path(kActiveConfigFile), &text)) return;
  Json root;
  std::string error;
  if (!ReadBoundedJson(text, JsonLimits{}, &root, &error) || !root.is_object()) {
    notices_->Post(engine::LogLevel::Warning, "remote config: " + Path(kActiveConfigFile) +
                                                  " is not a JSON object; the values activated before are forgotten");
    return;
  }
  std::map<std::string, std::string> active;
  // Values are stored as text whatever their type, so a true stands in the file as "true"; members
  // that are not strings are skipped.
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.value().is_string()) active[it.key()] = it.value().get<std::string>();
  remote_.RestoreActive(std::move(active));
}

void LocalBackend::StoreActiveConfig(std::map<std::string, std::string> active) {
  // The job owns its map, so a later activation cannot change what it writes.
  worker_->Post([this, active = std::move(active)] {
    const std::string path = Path(kActiveConfigFile);
    // From the map: the keys in order, as the file has always had them.
    const std::string text = Json(active).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (!WriteFileAtomically(path, text))
      notices_->Post(engine::LogLevel::Warning,
                     "remote config: cannot write " + path + "; the next launch starts from the defaults");
  });
}

// ---- messaging ------------------------------------------------------------------------------

void LocalBackend::SetMessagingHandlers(std::function<void(const PushMessage&)> onMessage,
                                        std::function<void(const std::string& token)> onToken) {
  onMessage_ = std::move(onMessage);
  onToken_ = std::move(onToken);
}

Task<> LocalBackend::RequestNotificationPermissionAsync() {
  TaskCompletionSource<> done;
#ifdef __EMSCRIPTEN__
  const bool blocked = lifter_notifications_blocked() != 0;
#else
  const bool blocked = false;  // the desktop shows no notifications that need leave
#endif
  worker_->Post([done, blocked]() mutable {
    if (blocked)
      done.SetException("notifications are blocked for this page");
    else
      done.SetResult();
  });
  return done.GetTask();
}

// ---- the front-end's ------------------------------------------------------------------------

bool LocalBackend::Settle(double maxSeconds) {
  // The three waits share one deadline: of 2 seconds, if the worker takes 1.5, the HTTP client
  // gets at most 0.5. Once time is up, left() gives 0, not a negative wait.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  auto left = [&until] {
    return std::max(0.0, std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count());
  };
  bool idle = worker_->WaitIdle(left());
  // The wait stands before && so that it happens even when an earlier helper ran out of time.
  idle = http_->WaitIdle(left()) && idle;
  idle = log_->WaitIdle(left()) && idle;
  notices_->Drain();
  return idle;
}

void LocalBackend::Flush() { log_->Flush(); }
