/*
 * Connects the optional message and token handlers to the platform, then asks for the notification
 * permission and logs how that request ends. The handlers are copied into the subscription, so
 * assigning the fields after Initialize has no effect on it.
 */
#include "services/backend/RFirebaseMessaging.h"

#include <memory>

#include "components/events/WaitUtil.h"
#include "engine/Log.h"

void RFirebaseMessaging::Initialize() {
  // The flag is set at the very end, so a call that found no platform can be repeated.
  if (mIntiailized) return;
  std::shared_ptr<IBackendPlatform> platform = BackendPlatform::Current();
  if (!platform) {
    engine::Log::Warning("RFirebaseMessaging: no backend installed; push messages are off");
    return;
  }
  // The handlers are taken now, so the suite's threads never read a field the game may change.
  platform->SetMessagingHandlers(
      [onMessage = onRecievedNotification](const PushMessage& m) {
        if (onMessage) onMessage(m);
      },
      [onToken = onRecivedToken](const std::string& token) {
        if (onToken) onToken(token);
      });

  const char* op = "RequestPermissionAsync";
  Task<> permission = platform->RequestNotificationPermissionAsync();
  WaitUtil::WaitTask(permission, [permission, op] {
    if (permission.IsCanceled()) {
      engine::Log::Warning(std::string(op) + " canceled.");
    } else if (permission.IsFaulted()) {
      engine::Log::Error(std::string(op) + " encounted an error.");
      // An error with code 3 and message "denied" is logged as "Error.3: denied"; without a code,
      // the message stands alone.
      for (const TaskError& e : permission.Errors())
        engine::Log::Error(e.code ? "Error." + std::to_string(*e.code) + ": " + e.message
                                  : e.message);
    } else {
      engine::Log::Info(std::string(op) + " completed");
    }
  });
  mIntiailized = true;
}
