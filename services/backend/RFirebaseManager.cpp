/*
 * Brings the backend services up in a fixed order and holds analytics events back until they can
 * be sent. Init starts a dependency check whose end calls OnDependencies; the LogEvent overloads
 * either send through RFirebaseAnalytics or append to mFailedEvents, and LoadFailedEvents empties
 * that list. The buffer, the flag and the user are static, so events can be logged without a scene
 * object; the component ties the saving of the buffer to the scene's lifecycle events.
 */
#include "services/backend/RFirebaseManager.h"

#include <cstring>
#include <memory>
#include <utility>

#include "components/events/TaskCompletionSource.h"
#include "components/events/WaitUtil.h"
#include "core/GameConstant.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "services/backend/RFirebaseAnalytics.h"
#include "services/backend/RFirebaseAuth.h"
#include "services/backend/RFirebaseMessaging.h"
#include "services/backend/RFirebaseRemote.h"

namespace {

engine::Ref<RFirebaseManager>& Registered() {
  static engine::Ref<RFirebaseManager> r;
  return r;
}

std::unique_ptr<RFirebaseMessaging>& SharedMessaging() {
  static std::unique_ptr<RFirebaseMessaging> m;
  return m;
}

std::unique_ptr<RFirebaseAuth>& SharedAuth() {
  static std::unique_ptr<RFirebaseAuth> a;
  return a;
}

// A check that cannot run (no suite installed) answers at once: unavailable.
Task<DependencyStatus> StartDependencyCheck() {
  if (std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current())
    return platform->CheckAndFixDependenciesAsync();
  TaskCompletionSource<DependencyStatus> none;
  none.SetResult(DependencyStatus::UnavailableMissing);
  return none.GetTask();
}

}  // namespace

// Gives null when no scene is current, so callers must test the result. The scene is searched
// before an object is created, because a component already there may not have registered itself in
// Awake yet.
RFirebaseManager* RFirebaseManager::Instance() {
  if (RFirebaseManager* m = Registered().get()) return m;
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return nullptr;
  if (RFirebaseManager* m = scene->FindObjectOfType<RFirebaseManager>(true)) return m;
  engine::Object* o = scene->CreateObject(kObjectName);
  o->dontDestroyOnLoad = true;
  return o->AddComponent<RFirebaseManager>();
}

void RFirebaseManager::Awake() {
  // A second manager destroys its own object and returns before adding a listener, so only the
  // registered one saves the buffer.
  if (Registered() && Registered().get() != this) {
    scene()->Destroy(object());
    return;
  }
  Registered() = this;
  object()->dontDestroyOnLoad = true;
  scene()->AddLifecycleListener(this, [](const char* what) {
    if (std::strcmp(what, "pause") == 0 || std::strcmp(what, "resume") == 0 ||
        std::strcmp(what, "quit") == 0)
      SaveFailedEvents();
  });
}

RFirebaseAnalytics& RFirebaseManager::analytics() { return RFirebaseAnalytics::Instance(); }
RFirebaseRemote& RFirebaseManager::remote() { return RFirebaseRemote::Instance(); }

RFirebaseMessaging& RFirebaseManager::messaging() {
  if (!SharedMessaging()) SharedMessaging() = std::make_unique<RFirebaseMessaging>();
  return *SharedMessaging();
}

RFirebaseAuth& RFirebaseManager::auth() {
  if (!SharedAuth()) SharedAuth() = std::make_unique<RFirebaseAuth>();
  return *SharedAuth();
}

// Clears memory only: the text stored under FAILED_EVENTS stays and can be replayed after the next
// Init. The wrappers are destroyed, so references obtained earlier from analytics(), remote(),
// messaging() or auth() dangle and must be fetched again.
void RFirebaseManager::ResetForLaunch() {
  initialized = false;
  userId.clear();
  userName.clear();
  mFailedEvents.clear();
  SharedMessaging().reset();
  SharedAuth().reset();
  RFirebaseAnalytics::ResetForLaunch();
  RFirebaseRemote::ResetForLaunch();
}

// ---- bootstrap ------------------------------------------------------------------------------

void RFirebaseManager::Init(std::function<void(bool)> pOnfinished) {
  if (initialized) return;
  // The object that stores the buffer at pause and quit must exist whatever the scene holds.
  Instance();
  Task<DependencyStatus> check = StartDependencyCheck();
  // The task is captured by value because the callback may run after Init has returned, when the
  // local is gone.
  WaitUtil::WaitTask(
      check, [check, pOnfinished = std::move(pOnfinished)] { OnDependencies(check, pOnfinished); });
}

void RFirebaseManager::OnDependencies(const Task<DependencyStatus>& check,
                                      const std::function<void(bool)>& pOnfinished) {
  // Result() is read only after a successful completion. A finished check is reported by its
  // status name, for example "UnavailableMissing" when no suite is installed; a faulted one by the
  // task's own error text.
  if (!check.IsCompletedSuccessfully() || check.Result() != DependencyStatus::Available) {
    const std::string why = check.IsCompletedSuccessfully() ? DependencyStatusName(check.Result())
                            : check.IsCanceled()            ? std::string("check cancelled")
                                                            : check.Exception();
    engine::Log::Error("Could not resolve all backend dependencies: " + why +
                       "; running without analytics and remote configuration");
    if (pOnfinished) pOnfinished(false);
    return;
  }
  // Has to precede LoadFailedEvents, which returns at once unless analytics is initialised.
  analytics().Initialize();
  auth().Initialize();
  messaging().Initialize();
  // While the callback runs, `initialized` is still false and the remote defaults of this
  // bootstrap are not registered, so it can count on neither.
  if (pOnfinished) pOnfinished(true);
  // Passing true makes the remote wrapper run a dependency check of its own; the defaults are
  // registered and the fetch started when that one ends, which may be after `initialized` is set.
  remote().Initialize(GameRemoteDefaults(), true);
  LoadFailedEvents();
  initialized = true;
}

RemoteDefaults RFirebaseManager::GameRemoteDefaults() {
  // int64_t{...} and std::string(...) name the variant alternative outright, so the choice does
  // not rest on how an int or a const char* would convert.
  return {
      {"tutorial_active", false},
      {"TUT_ACTIVE_GAMEPLAY_LEVELUP", int64_t{0}},
      {GameConstant::Ads::INTER_ADS_CONFIG, std::string(GameConstant::Ads::INTER_ADS_DEFAULT)},
      {GameConstant::Ads::REWARD_ADS_CONFIG, std::string(GameConstant::Ads::REWARD_ADS_DEFAULT)},
      {"unlock_content_type", int64_t{1}},
      {"GameRemoteConfigData", std::string()},
  };
}

// ---- the analytics buffer -------------------------------------------------------------------

void RFirebaseManager::SaveFailedEvents() {
  std::size_t dropped = 0;
  const std::string text = FailedEvents::ToStoredText(mFailedEvents, &dropped);
  if (dropped > 0)
    engine::Log::Warning("FailedEvents: " + std::to_string(dropped) +
                         " oldest buffered event(s) left out, the stored text would be too long");
  // Replaces the whole stored text with what is in memory; nothing is merged with the earlier
  // text.
  engine::Prefs::SetString(FAILED_EVENTS, text);
  engine::Prefs::Save();
}

void RFirebaseManager::LoadFailedEvents() {
  RFirebaseAnalytics* a = RFirebaseAnalytics::Existing();
  // Returning here leaves both the stored text and the memory buffer as they are, so the events
  // wait for a later call.
  if (!a || !a->initialized) return;

  std::vector<AnalyticEvent> list;
  std::string error;
  // Unreadable text costs only the stored events: those buffered in memory are still sent below,
  // and the closing save overwrites the bad text.
  if (!FailedEvents::FromStoredText(engine::Prefs::GetString(FAILED_EVENTS, ""), &list, &error)) {
    engine::Log::Error("GetJsonList " + error);
    engine::Log::Error(
        "GetJsonList: the stored text is not a list of AnalyticEvent; using an empty list");
    list.clear();
  }
  // Anything buffered in this launch before analytics started is newer than the stored ones.
  list.insert(list.end(), mFailedEvents.begin(), mFailedEvents.end());
  mFailedEvents = std::move(list);

  // Taking from the back sends the newest first: stored [A, B] with [C] buffered in this launch go
  // out as C, B, A. The calls go to the analytics wrapper and not to this class's LogEvent, which
  // could append to the list being emptied.
  while (!mFailedEvents.empty()) {
    // The event is moved out first, since the reference from back() is invalid after pop_back.
    const AnalyticEvent e = std::move(mFailedEvents.back());
    mFailedEvents.pop_back();
    // The filled value list picks the form, with text taking precedence over numbers. With
    // neither, only the name is sent, even if parameter names were buffered.
    if (!e.paramValuesStr.empty())
      a->LogEvent(e.name, e.paramNames, e.paramValuesStr);
    else if (!e.paramValuesNum.empty())
      a->LogEvent(e.name, e.paramNames,
                  std::vector<double>(e.paramValuesNum.begin(), e.paramValuesNum.end()));
    else
      a->LogEvent(e.name);
  }
  // The buffer is empty by now, so this clears the stored events; otherwise the next launch would
  // send them again.
  SaveFailedEvents();
}

// Tests the flag of the analytics wrapper, not this class's `initialized`, so events go out
// directly as soon as analytics has started, even while the rest of the bootstrap is running.
bool RFirebaseManager::AnalyticsReady() {
  RFirebaseAnalytics* a = RFirebaseAnalytics::Existing();
  return a && a->initialized;
}

// Appending keeps the list oldest first, the order LoadFailedEvents relies on.
void RFirebaseManager::Buffer(AnalyticEvent e) { mFailedEvents.push_back(std::move(e)); }

bool RFirebaseManager::LogEvent(const std::string& pEventName, bool needLogin) {
  if (needLogin && isLogged()) return false;
  if (AnalyticsReady()) {
    analytics().LogEvent(pEventName);
    return true;
  }
  // The fields are the event name, the parameter names, the text values and the numeric values. At
  // most one value list is filled, as the replay chooses by it.
  Buffer({pEventName, {}, {}, {}});
  return false;
}

bool RFirebaseManager::LogEvent(const std::string& pEventName, const std::string& pParamName,
                                const std::string& pParamValue, bool needLogin) {
  if (needLogin && isLogged()) return false;
  if (AnalyticsReady()) {
    analytics().LogEvent(pEventName, pParamName, pParamValue);
    return true;
  }
  Buffer({pEventName, {pParamName}, {pParamValue}, {}});
  return false;
}

// Null becomes empty text; the login test and the buffering happen in the std::string overload.
bool RFirebaseManager::LogEvent(const std::string& pEventName, const std::string& pParamName,
                                const char* pParamValue, bool needLogin) {
  return LogEvent(pEventName, pParamName, std::string(pParamValue ? pParamValue : ""), needLogin);
}

bool RFirebaseManager::LogEvent(const std::string& pEventName, const std::string& pParamName,
                                int64_t pParamValue, bool needLogin) {
  if (needLogin && isLogged()) return false;
  if (AnalyticsReady()) {
    analytics().LogEvent(pEventName, pParamName, pParamValue);
    return true;
  }
  // Buffered numbers are held as floats, and the replay sends them as doubles through the array
  // form.
  Buffer({pEventName, {pParamName}, {}, {static_cast<float>(pParamValue)}});
  return false;
}

// Needed for plain int arguments: converting to int64_t and to float rank alike, so the call would
// be ambiguous without an exact match.
bool RFirebaseManager::LogEvent(const std::string& pEventName, const std::string& pParamName,
                                int32_t pParamValue, bool needLogin) {
  if (needLogin && isLogged()) return false;
  if (AnalyticsReady()) {
    analytics().LogEvent(pEventName, pParamName, pParamValue);
    return true;
  }
  Buffer({pEventName, {pParamName}, {}, {static_cast<float>(pParamValue)}});
  return false;
}

bool RFirebaseManager::LogEvent(const std::string& pEventName, const std::string& pParamName,
                                float pParamValue, bool needLogin) {
  if (needLogin && isLogged()) return false;
  if (AnalyticsReady()) {
    analytics().LogEvent(pEventName, pParamName, pParamValue);
    return true;
  }
  Buffer({pEventName, {pParamName}, {}, {pParamValue}});
  return false;
}

bool RFirebaseManager::LogEvent(const std::string& pEventName,
                                const std::vector<std::string>& pParamNames,
                                const std::vector<int32_t>& pParamValues, bool needLogin) {
  if (needLogin && isLogged()) return false;
  if (AnalyticsReady()) {
    analytics().LogEvent(pEventName, pParamNames, pParamValues);
    return true;
  }
  // Both lists are stored as given, whatever their lengths; pairing by index and the warning about
  // a mismatch happen at the replay.
  Buffer(
      {pEventName, pParamNames, {}, std::vector<float>(pParamValues.begin(), pParamValues.end())});
  return false;
}

bool RFirebaseManager::LogEvent(const std::string& pEventName,
                                const std::vector<std::string>& pParamNames,
                                const std::vector<float>& pParamValues, bool needLogin) {
  if (needLogin && isLogged()) return false;
  if (AnalyticsReady()) {
    analytics().LogEvent(pEventName, pParamNames, pParamValues);
    return true;
  }
  Buffer({pEventName, pParamNames, {}, pParamValues});
  return false;
}

bool RFirebaseManager::LogEvent(const std::string& pEventName,
                                const std::vector<std::string>& pParamNames,
                                const std::vector<std::string>& pParamValues, bool needLogin) {
  if (needLogin && isLogged()) return false;
  if (AnalyticsReady()) {
    analytics().LogEvent(pEventName, pParamNames, pParamValues);
    return true;
  }
  Buffer({pEventName, pParamNames, pParamValues, {}});
  return false;
}
