#pragma once
// What the comeback reminders need of the platform's local-notification service: cancel what is
// shown, register a channel, cancel what is scheduled, schedule one notification at a local
// time. A front-end installs its platform's service with NotificationService::Use; without one
// the schedule is only recorded (RecordingNotifications).
//
// Every operation is called on the main thread and returns at once: a service that has to ask
// a slow helper program does so in its own time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct NotificationChannel {
  // The service's scale: 0 none, 2 low, 3 default, 4 high.
  static constexpr int kImportanceDefault = 3;

  std::string id;
  std::string name;
  std::string description;
  int importance = kImportanceDefault;
};

struct LocalNotification {
  std::string channelId;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  // The fire time as local wall time, in microseconds since 1970-01-01 of that wall time (the
  // form of engine::Clock::NowLocalMicros): "noon on the 4th" stays noon across a change of
  // the UTC offset (daylight saving) before it fires.
  int64_t fireLocalMicros = 0;
};

class INotificationService {
 public:
  virtual ~INotificationService() = default;

  virtual void CancelAllDisplayed() = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Cancels every notification of this app still to come, and only those.
  virtual void CancelAllScheduled() = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;

  // What is scheduled now (since the last cancel), in the order scheduled.
  virtual std::vector<LocalNotification> Scheduled() const = 0;
};

class NotificationService {
 public:
  static void Use(std::shared_ptr<INotificationService> service);
  // The installed service, or one that only records (never null).
  static std::shared_ptr<INotificationService> Current();
  // "YYYY-MM-DDTHH:MM:SS<tab>title<tab>text": one line of the driver's `notifications`.
  static std::string Describe(const LocalNotification& n);
};

// Installs a service for as long as this lives; then the recording default again (a front-end's
// service ends before the process does, with its work finished).
class ScopedNotificationService {
 public:
  explicit ScopedNotificationService(std::shared_ptr<INotificationService> service) {
    NotificationService::Use(std::move(service));
  }
  ~ScopedNotificationService() { NotificationService::Use(nullptr); }
  ScopedNotificationService(const ScopedNotificationService&) = delete;
  ScopedNotificationService& operator=(const ScopedNotificationService&) = delete;
};
