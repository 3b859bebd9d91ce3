#pragma once
// The bootstrap of the hosted backend suite and its analytics buffer.
//
// Init checks the suite's dependencies (asynchronously, polled on the main thread) and, when they
// are there, starts in this order: analytics, accounts, messaging, the caller's callback, remote
// configuration with the game's defaults, the replay of buffered events, and last the flag
// `initialized` that lets the game's analytics events through (GameTracking). Without the
// dependencies the callback gets false and the suite stays off for the launch.
//
// The scene object (kept across scene loads, one instance) writes the analytics buffer under
// "FailedEvents" at every pause, resume and quit; see FailedEvents for the stored form.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "services/backend/AnalyticEvent.h"
#include "services/backend/FailedEvents.h"
#include "services/backend/IBackendPlatform.h"

class RFirebaseAnalytics;
class RFirebaseAuth;
class RFirebaseMessaging;
class RFirebaseRemote;

class RFirebaseManager : public engine::Component {
 public:
  using AnalyticEvent = ::AnalyticEvent;
  static constexpr const char* kObjectName = "RFirebaseManager";
  static constexpr const char* FAILED_EVENTS = FailedEvents::FAILED_EVENTS;

  // The bootstrap finished successfully (the last step of Init).
  static inline bool initialized = false;
  // A registered user; nothing in this game registers one.
  static inline std::string userId, userName;
  static bool isLogged() { return !userId.empty(); }
  // Events not sent yet, oldest first.
  static inline std::vector<AnalyticEvent> mFailedEvents;

  // The registered object, else the one in the scene, else a new "RFirebaseManager" object.
  static RFirebaseManager* Instance();

  // The shared service wrappers, made on first use.
  static RFirebaseAnalytics& analytics();
  static RFirebaseRemote& remote();
  static RFirebaseMessaging& messaging();
  static RFirebaseAuth& auth();

  // Start the suite; `pOnfinished` (optional) gets whether it is usable. Does nothing once
  // initialised; a call while a check runs starts a second check.
  static void Init(std::function<void(bool)> pOnfinished);
  // The game's remote-configuration keys and defaults, in registration order.
  static RemoteDefaults GameRemoteDefaults();
  // Sends the stored buffer (and anything buffered since the start), newest first, then stores
  // [] and flushes. Does nothing until analytics is initialised.
  static void LoadFailedEvents();
  // Stores the in-memory buffer under "FailedEvents" and flushes.
  static void SaveFailedEvents();

  // Event interface: true when sent now, false when buffered (analytics not started) or, for
  // `needLogin` with a registered user, dropped.
  static bool LogEvent(const std::string& pEventName, bool needLogin = false);
  static bool LogEvent(const std::string& pEventName, const std::string& pParamName,
                       const std::string& pParamValue, bool needLogin = false);
  static bool LogEvent(const std::string& pEventName, const std::string& pParamName,
                       const char* pParamValue, bool needLogin = false);
  static bool LogEvent(const std::string& pEventName, const std::string& pParamName,
                       int64_t pParamValue, bool needLogin = false);
  static bool LogEvent(const std::string& pEventName, const std::string& pParamName,
                       int32_t pParamValue, bool needLogin = false);
  static bool LogEvent(const std::string& pEventName, const std::string& pParamName,
                       float pParamValue, bool needLogin = false);
  static bool LogEvent(const std::string& pEventName, const std::vector<std::string>& pParamNames,
                       const std::vector<int32_t>& pParamValues, bool needLogin = false);
  static bool LogEvent(const std::string& pEventName, const std::vector<std::string>& pParamNames,
                       const std::vector<float>& pParamValues, bool needLogin = false);
  static bool LogEvent(const std::string& pEventName, const std::vector<std::string>& pParamNames,
                       const std::vector<std::string>& pParamValues, bool needLogin = false);

  // Forget this launch's backend state (flag, user, buffer, wrappers): a new launch.
  static void ResetForLaunch();

 protected:
  void Awake() override;

 private:
  static void OnDependencies(const Task<DependencyStatus>& check,
                             const std::function<void(bool)>& pOnfinished);
  static bool AnalyticsReady();
  static void Buffer(AnalyticEvent e);
};
