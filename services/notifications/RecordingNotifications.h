#pragma once
// A local-notification service that shows nothing and keeps the schedule: the service of the
// headless driver and the tests, and the record the platform services keep of what they
// handed on (the driver's `notifications` lists it on every platform).
#include <vector>

#include "services/notifications/NotificationService.h"

class RecordingNotifications : public INotificationService {
 public:
  void CancelAllDisplayed() override {}
  void RegisterChannel(const NotificationChannel& channel) override;
  void CancelAllScheduled() override { scheduled_.clear(); }
  void Schedule(const LocalNotification& notification) override { scheduled_.push_back(notification); }
  std::vector<LocalNotification> Scheduled() const override { return scheduled_; }

  // The channels registered, one per id (a second registration replaces the first).
  const std::vector<NotificationChannel>& channels() const { return channels_; }

 private:
  std::vector<NotificationChannel> channels_;
  std::vector<LocalNotification> scheduled_;
};
