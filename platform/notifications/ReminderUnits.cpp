/*
 * Builds the names and texts of the systemd units and turns local wall times into instants;
 * nothing here writes files or runs programs. UnitName and IsReminderFileName must agree on one
 * name form, or cancelling misses installed units. Text from a notification passes through OneLine
 * or QuoteExecArgument before it enters a unit, so it cannot start a new line there.
 */
#include "platform/notifications/ReminderUnits.h"

#include <ctime>

#include "engine/Clock.h"

namespace ReminderUnits {
namespace {

constexpr int64_t kMicros = 1000000;

bool UnitChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// A description is one line; '%' would be a specifier.
std::string OneLine(const std::string& s) {
  std::string out;
  for (char c : s) {
    if ((unsigned char)c < 0x20 || c == 0x7F) {
      out.push_back(' ');
    } else {
      out.push_back(c);
      if (c == '%') out.push_back('%');
    }
  }
  return out;
}

}  // namespace

std::string UnitName(const std::string& channelId, int n) {
  std::string name = "lifter-";
  // "daily-gift" with 2 gives "lifter-daily_gift-2". Ids such as "a-b" and "a_b" become the same,
  // so n must keep them apart.
  for (char c : channelId) name += UnitChar(c) ? c : '_';
  return name + "-" + std::to_string(n);
}

bool IsReminderFileName(const std::string& fileName) {
  std::string stem;
  for (const char* ext : {".timer", ".service"}) {
    const std::string e = ext;
    if (fileName.size() > e.size() && fileName.compare(fileName.size() - e.size(), e.size(), e) == 0)
      stem = fileName.substr(0, fileName.size() - e.size());
  }
  if (stem.rfind("lifter-", 0) != 0) return false;
  const std::size_t dash = stem.rfind('-');
  // In "lifter-daily-2" the last dash is at 12. In "lifter-5" it is the prefix's own, at 6, so
  // there is no channel part and the name is refused.
  if (dash == std::string::npos || dash + 1 >= stem.size() || dash < 7) return false;
  for (std::size_t i = dash + 1; i < stem.size(); ++i)
    if (stem[i] < '0' || stem[i] > '9') return false;
  for (std::size_t i = 7; i < dash; ++i)
    if (!UnitChar(stem[i])) return false;
  return true;
}

// For example, 5% "off" becomes "5%% \"off\"", outer quotes included.
std::string QuoteExecArgument(const std::string& arg) {
  std::string out(1, '"');
  for (char c : arg) {
    if ((unsigned char)c < 0x20 || c == 0x7F) {
      out.push_back(' ');
    } else if (c == '\\' || c == '"') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '%' || c == '$') {
      out.push_back(c);  // doubled: no specifier, no variable
      out.push_back(c);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

std::string ServiceText(const LocalNotification& n, const std::string& notifySendPath, const std::string& appName) {
  std::string exec = QuoteExecArgument(notifySendPath);
  // Quoted one by one, so spaces in a title do not split it; title and text come last, as
  // notify-send's positional arguments.
  for (const std::string& a : {"--app-name=" + appName, std::string("--urgency=normal"), "--icon=" + n.largeIcon, n.title, n.text}) {
    exec.push_back(' ');
    exec.append(QuoteExecArgument(a));
  }
  std::string text = "[Unit]\nDescription=";
  text.append(OneLine(appName + ": " + n.title));
  // The marker needs a line to itself, because the search for the game's units compares whole
  // lines; systemd ignores keys that begin with X-.
  text.append("\n").append(kMarker).append("\n\n[Service]\nType=oneshot\nExecStart=");
  text.append(exec).append("\n");
  return text;
}

std::string TimerText(const LocalNotification& n, const std::string& channelName, int64_t fireUtcMicros) {
  std::string when = engine::Clock::FormatLocal(fireUtcMicros);  // UTC shown as a wall time
  when[10] = ' ';
  std::string text = "[Unit]\nDescription=";
  text.append(OneLine("Lifter reminder (" + (channelName.empty() ? n.channelId : channelName) + ")"));
  text.append("\n").append(kMarker).append("\n\n[Timer]\nOnCalendar=").append(when);
  // Persistent catches up a fire time missed while the timer was inactive; without AccuracySec
  // systemd may fire up to a minute late.
  text.append(" UTC\nAccuracySec=1s\nPersistent=true\n\n[Install]\nWantedBy=timers.target\n");
  return text;
}

int64_t LocalToUtcMicros(int64_t localMicros) {
  if (engine::Clock::IsFixed()) return localMicros - int64_t(engine::Clock::UtcOffsetSeconds()) * kMicros;
  int64_t secs = localMicros / kMicros;
  // Rounds down, not toward zero: -1 microsecond gives secs -1 and rest 999999, so rest is never
  // negative.
  if (localMicros % kMicros < 0) --secs;
  const int64_t rest = localMicros - secs * kMicros;
  int64_t days = secs / 86400;
  if (secs % 86400 < 0) --days;
  const int64_t daySecs = secs - days * 86400;
  // The wall date from the clock's own formatter, then the zone's rules from mktime.
  const std::string wall = engine::Clock::FormatLocal(localMicros);
  std::tm tm{};
  tm.tm_year = std::stoi(wall.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(wall.substr(5, 2)) - 1;
  tm.tm_mday = std::stoi(wall.substr(8, 2));
  tm.tm_hour = int(daySecs / 3600);
  tm.tm_min = int(daySecs / 60 % 60);
  tm.tm_sec = int(daySecs % 60);
  tm.tm_isdst = -1;  // the zone decides: summer or winter time on that date
  const std::time_t t = std::mktime(&tm);
  // mktime reports failure as -1; the clock's own offset then stands in for the zone's rules.
  if (t == std::time_t(-1)) return localMicros - int64_t(engine::Clock::UtcOffsetSeconds()) * kMicros;
  return int64_t(t) * kMicros + rest;
}

}  // namespace ReminderUnits
