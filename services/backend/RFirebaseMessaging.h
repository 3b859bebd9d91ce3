#pragma once
// The push-messaging wrapper: forwards incoming messages and tokens to the optional handlers and
// asks for the permission to show notifications. Started once by the backend bootstrap.
#include <functional>
#include <string>

#include "services/backend/IBackendPlatform.h"

class RFirebaseMessaging {
 public:
  // Optional; called on whatever thread the suite delivers on. Set them before Initialize.
  std::function<void(const PushMessage&)> onRecievedNotification;
  std::function<void(const std::string&)> onRecivedToken;

  // Once: subscribes to messages and tokens, then asks for the notification permission and logs
  // the answer when it comes ("RequestPermissionAsync completed", "... canceled.", or "...
  // encounted an error." and one line per error). Initialised at once, without waiting for it.
  void Initialize();
  bool Initialized() const { return mIntiailized; }

 private:
  bool mIntiailized = false;
};
