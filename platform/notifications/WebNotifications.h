#pragma once
// The browser's local notifications: none. A page can show a notification only while it is
// open, and one that fires days later needs a push server, which this game has not. The
// schedule is recorded (the driver lists it) and one log line says so.
#include "services/notifications/RecordingNotifications.h"

class WebNotifications : public RecordingNotifications {
 public:
  void Schedule(const LocalNotification& notification) override;

 private:
  bool logged_ = false;
};
