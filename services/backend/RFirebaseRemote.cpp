/*
 * Registers the remote-configuration defaults, fetches and activates newer values, and converts
 * the platform's text values to the types the game reads. Initialize leads to RegisterAndFetch,
 * directly or after a dependency check, and that to FetchDataAsync. The getters do not wait for
 * this chain: they ask the platform for the active value at each call and fall back to the
 * caller's default when there is no answer.
 */
#include "services/backend/RFirebaseRemote.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "components/events/WaitUtil.h"
#include "engine/Log.h"

namespace {

std::unique_ptr<RFirebaseRemote>& Shared() {
  static std::unique_ptr<RFirebaseRemote> s;
  return s;
}

// Key and text pairs already warned about.
std::set<std::string>& Warned() {
  static std::set<std::string> w;
  return w;
}

// The character goes in as unsigned char because std::tolower is undefined for negative values
// other than EOF.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

RFirebaseRemote& RFirebaseRemote::Instance() {
  if (!Shared()) Shared() = std::make_unique<RFirebaseRemote>();
  return *Shared();
}

void RFirebaseRemote::ResetForLaunch() {
  Shared().reset();
  // Lets a new launch warn again about the same bad values.
  Warned().clear();
}

void RFirebaseRemote::Initialize(const RemoteDefaults& pDefaultData, bool pcheckDependency) {
  std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current();
  if (!platform) {
    engine::Log::Warning("RFirebaseRemote: no backend installed; reads give their defaults");
    return;
  }
  Task<std::string> token = platform->GetInstallationTokenAsync();
  WaitUtil::WaitTask(token, [token] {
    // The token itself stays out of the log.
    if (token.IsCompletedSuccessfully())
      engine::Log::Info("RFirebaseRemote: installation token received");
  });

  if (!pcheckDependency) {
    RegisterAndFetch(pDefaultData);
    return;
  }
  Task<DependencyStatus> check = platform->CheckAndFixDependenciesAsync();
  // The defaults are copied into the callback because the caller's argument may be a temporary, as
  // it is in RFirebaseManager.
  WaitUtil::WaitTask(check, [check, pDefaultData] {
    if (check.IsCanceled() || check.IsFaulted()) return;
    // Goes through Instance() and not a captured `this`, since ResetForLaunch may have destroyed
    // the object that started the check.
    Instance().RegisterAndFetch(pDefaultData);
  });
}

void RFirebaseRemote::RegisterAndFetch(const RemoteDefaults& defaults) {
  std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current();
  if (!platform) return;
  platform->SetRemoteDefaultsAsync(defaults);  // not waited for: reads see them once set
  FetchDataAsync();
}

void RFirebaseRemote::FetchDataAsync() {
  std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current();
  if (!platform) return;
  // An expiry of zero seconds asks for fresh values and not cached ones.
  Task<> fetch = platform->FetchRemoteAsync(0.0);
  WaitUtil::WaitTask(fetch, [fetch] {
    if (fetch.IsCanceled())
      engine::Log::Warning("Fetch canceled.");
    else if (fetch.IsFaulted())
      engine::Log::Warning("Fetch encountered an error.");
    else
      engine::Log::Info("Fetch completed successfully!");

    // Looked up again because the installed platform may have changed while the fetch ran.
    std::shared_ptr<IBackendPlatform> p = BackendPlatform::Current();
    if (!p) return;
    // The task's outcome only picks the log line above; whether the values are activated depends
    // on this status.
    const RemoteFetchInfo info = p->LastFetchInfo();
    switch (info.status) {
      case RemoteFetchStatus::Success:
        p->ActivateRemoteAsync();  // not waited for
        break;
      case RemoteFetchStatus::Failure:
        if (info.failure == RemoteFetchFailure::Error)
          engine::Log::Warning("Fetch failed for unknown reason");
        break;
      case RemoteFetchStatus::Pending: engine::Log::Info("Latest Fetch call still pending."); break;
    }
  });
}

// An empty active value is returned as it is; pDefault serves only when there is no platform or no
// answer. GetNumberValue gives its default for empty text, and GetBoolValue gives false.
std::string RFirebaseRemote::GetStringValue(const std::string& pKey, const std::string& pDefault) {
  std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current();
  if (!platform) return pDefault;
  std::optional<std::string> v = platform->GetRemoteValue(pKey);
  return v ? *v : pDefault;
}

double RFirebaseRemote::GetNumberValue(const std::string& pKey, double pDefault) {
  std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current();
  if (!platform) return pDefault;
  std::optional<std::string> v = platform->GetRemoteValue(pKey);
  if (!v || v->empty()) return pDefault;
  // A JSON number is exactly the decimal form accepted here, read whatever the locale.
  const std::string_view text = *v;  // the parser the content reader uses, over a char range
  // With exceptions off, malformed text yields a discarded value, which is_number() rejects. So
  // "12.5" gives 12.5, while "1,5" and "true" both warn and give the default.
  const nlohmann::ordered_json n =
      nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!n.is_number()) {
    WarnOnce(pKey, *v, "a number");
    return pDefault;
  }
  return n.get<double>();
}

bool RFirebaseRemote::GetBoolValue(const std::string& pKey, bool pDefault) {
  std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current();
  if (!platform) return pDefault;
  std::optional<std::string> v = platform->GetRemoteValue(pKey);
  if (!v) return pDefault;
  // Lowering first makes the words case-insensitive: "ON" is true and "Off" is false, while "2"
  // matches neither list and gives the default with a warning.
  const std::string t = Lower(*v);
  if (t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on") return true;
  if (t.empty() || t == "0" || t == "false" || t == "f" || t == "no" || t == "n" || t == "off")
    return false;
  WarnOnce(pKey, *v, "true or false");
  return pDefault;
}

void RFirebaseRemote::WarnOnce(const std::string& key, const std::string& text, const char* type) {
  // The insert fails for a pair seen before, so repeated reads log once, while a changed text for
  // the same key warns again. The full text is the key, not the shortened one shown.
  if (!Warned().insert(key + '\n' + text).second) return;
  constexpr std::size_t kShown = 80;  // a server text may be long; the start says enough
  const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
  engine::Log::Warning("RFirebaseRemote: \"" + key + "\" is \"" + shown + "\", not " + type +
                       "; using the default");
}
