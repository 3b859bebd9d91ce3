#pragma once
// The comeback reminders. On its first frame it clears what the game showed and scheduled
// before and schedules two fresh reminders, at noon and at 8 pm, each three days after the next
// occurrence of its hour (local time): a player who keeps coming back never sees them. The
// texts promise a fixed amount of muscle; they do not compute the real one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

class NotiManager : public engine::Component {
 public:
  static constexpr const char* kAmount = "50.000!!";  // what every "@" of a text becomes
  static constexpr const char* kSmallIcon = "app_icon_small";
  static constexpr const char* kLargeIcon = "app_icon_large";
  static constexpr const char* kNoonTitle = "You are stronger every sec.";
  static constexpr const char* kEveningTitle = "Hey! You miss something.";
  static constexpr int kDaysAhead = 3;

  // Configured values (these defaults unless the scene sets others).
  std::string _Channel_Id = "notify_daily_reminder";
  std::string _Channel_Title = "Daily Reminders";
  std::string _Channel_Description = "Get daily updates to see anything you missed.";
  std::vector<std::string> offlineCall = DefaultTexts();

  static std::vector<std::string> DefaultTexts();

  // The noon and the 8 pm reminder, `day` days after the next occurrence of the hour.
  void Offline_Call12(int day);
  void Offline_Call8(int day);

  // Today's `hour`:00:00, or tomorrow's when that is earlier than `nowLocal` (a time equal to
  // now stays today), plus `day` days. Local wall time in micros (engine::Clock's form).
  static int64_t FireTime(int64_t nowLocalMicros, int hour, int day);

 protected:
  void Start() override;

 private:
  void Schedule(int hour, const char* title, int day);
};
