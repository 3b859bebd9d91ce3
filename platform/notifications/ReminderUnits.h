#pragma once
// The desktop's reminders as systemd user units: one timer and one service per reminder, both
// named after the channel ("lifter-<channel>-<n>") and marked as the game's, so cancelling
// finds exactly the game's units and no other program's. The timer fires once at the reminder's
// time (also at the next login when the computer was off then); the service shows it through
// notify-send.
#include <cstdint>
#include <string>

#include "services/notifications/NotificationService.h"

namespace ReminderUnits {

// The line that marks a unit file as the game's.
constexpr const char* kMarker = "X-Lifter-Reminder=yes";

// "lifter-<channel>-<n>", the channel's characters other than letters, digits, '_' and '.'
// written as '_'.
std::string UnitName(const std::string& channelId, int n);
// Whether a file name is one of UnitName's, with ".timer" or ".service".
bool IsReminderFileName(const std::string& fileName);

// One argument of ExecStart, quoted so systemd passes it on unchanged (no word splitting, no
// variable or specifier expansion); control characters become spaces.
std::string QuoteExecArgument(const std::string& arg);

std::string ServiceText(const LocalNotification& n, const std::string& notifySendPath, const std::string& appName);
// `fireUtcMicros`: the fire time as an instant (the unit says it in UTC).
std::string TimerText(const LocalNotification& n, const std::string& channelName, int64_t fireUtcMicros);

// The instant of a local wall time: in the time zone of the system clock (daylight saving
// included), or at the fixed clock's offset when the clock is fixed.
int64_t LocalToUtcMicros(int64_t localMicros);

}  // namespace ReminderUnits
