/*
 * Hands each reminder to the recording base class, logging the browser's limit beforehand.
 */
#include "platform/notifications/WebNotifications.h"

#include "engine/Log.h"

void WebNotifications::Schedule(const LocalNotification& notification) {
  // The flag is per object, so a second instance logs again.
  if (!logged_)
    engine::Log::Info(
        "notifications: a browser cannot show a reminder days later without a push server; the reminders are only "
        "recorded");
  logged_ = true;
  RecordingNotifications::Schedule(notification);
}
