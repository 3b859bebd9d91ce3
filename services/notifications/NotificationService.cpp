/*
 * Holds the one installed notification service for the process and falls back to a recorder when
 * there is none.
 */
#include "services/notifications/NotificationService.h"

#include "engine/Clock.h"
#include "services/notifications/RecordingNotifications.h"

namespace {
std::shared_ptr<INotificationService>& Installed() {
  static std::shared_ptr<INotificationService> service;
  return service;
}
}  // namespace

void NotificationService::Use(std::shared_ptr<INotificationService> service) { Installed() = std::move(service); }

std::shared_ptr<INotificationService> NotificationService::Current() {
  // Also reached after Use(nullptr): the next caller gets a new recorder with an empty schedule,
  // which later callers then share.
  if (!Installed()) Installed() = std::make_shared<RecordingNotifications>();
  return Installed();
}

std::string NotificationService::Describe(const LocalNotification& n) {
  return engine::Clock::FormatLocal(n.fireLocalMicros) + "\t" + n.title + "\t" + n.text;
}
