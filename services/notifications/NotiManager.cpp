/*
 * Turns a launch into two scheduled notifications. Start clears the service and registers the
 * channel, then both reminders go through Schedule, which picks a random text, fills in the amount
 * and takes the time from FireTime. All times are local wall micros, so no UTC offset enters the
 * arithmetic.
 */
#include "services/notifications/NotiManager.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "services/notifications/NotificationService.h"

namespace {

constexpr int64_t kMicrosPerDay = int64_t(86400) * 1000000;
constexpr int64_t kMicrosPerHour = int64_t(3600) * 1000000;

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // The search resumes behind the inserted text, so a replacement that itself contains `what` is
  // not replaced again. `what` must not be empty: find would match at every position.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Floor division: local times before 1970 are negative.
int64_t DayStart(int64_t localMicros) {
  int64_t days = localMicros / kMicrosPerDay;
  // Division truncates toward zero: for -1 it gives day 0 with remainder -1, so the decrement
  // moves it to day -1.
  if (localMicros % kMicrosPerDay < 0) --days;
  return days * kMicrosPerDay;
}

}  // namespace

std::vector<std::string> NotiManager::DefaultTexts() {
  return {"Hey you forgot to claim over @ muscle. Comeback and claim it!",
          "You have more than @ muscle waiting to be claimed.",
          "MORE THAN @ MUSCLE. Comeback and claim. TO BE WINER!!"};
}

int64_t NotiManager::FireTime(int64_t nowLocalMicros, int hour, int day) {
  int64_t t = DayStart(nowLocalMicros) + int64_t(hour) * kMicrosPerHour;
  // At 13:00 with hour 12 and day 3, noon has passed, so the reminder fires at noon four dates
  // from today; at 11:00 it is three.
  if (t < nowLocalMicros) t += kMicrosPerDay;
  // Whole days of wall time: the hour stays the hour whatever the offset does meanwhile.
  return t + int64_t(day) * kMicrosPerDay;
}

void NotiManager::Start() {
  INotificationService& service = *NotificationService::Current();
  service.CancelAllDisplayed();
  service.RegisterChannel({_Channel_Id, _Channel_Title, _Channel_Description, NotificationChannel::kImportanceDefault});
  // Must come before the two calls below, whose notifications it would otherwise cancel.
  service.CancelAllScheduled();
  Offline_Call12(kDaysAhead);
  Offline_Call8(kDaysAhead);
}

void NotiManager::Offline_Call12(int day) { Schedule(12, kNoonTitle, day); }
void NotiManager::Offline_Call8(int day) { Schedule(20, kEveningTitle, day); }

void NotiManager::Schedule(int hour, const char* title, int day) {
  if (offlineCall.empty()) {
    // A configured list must hold a text; rather than no reminder, the built-in ones.
    engine::Log::Warning("NotiManager: no reminder texts configured; using the built-in ones");
    // Stored in the member, so the evening reminder finds the list filled and the warning is not
    // repeated.
    offlineCall = DefaultTexts();
  }
  const std::string& text = offlineCall[std::size_t(engine::Random::Range(0, int(offlineCall.size())))];
  LocalNotification n;
  n.channelId = _Channel_Id;
  n.title = title;
  n.text = ReplaceAll(text, "@", kAmount);
  n.smallIcon = kSmallIcon;
  n.largeIcon = kLargeIcon;
  n.fireLocalMicros = FireTime(engine::Clock::NowLocalMicros(), hour, day);
  NotificationService::Current()->Schedule(n);
}
