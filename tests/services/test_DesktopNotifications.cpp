// The desktop's reminders as systemd user timers, with the helper programs replaced by a fake
// that notes every call: what is written and started, that cancelling touches only the game's
// own units, and that a missing, failing or slow helper gives one log line and no more. Also the
// unit texts, the local-to-UTC instant on a daylight-saving day, and the program runner itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "platform/notifications/DesktopNotifications.h"
#include "platform/notifications/ReminderUnits.h"
#include "platform/notifications/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Turns the text into microseconds of wall time without applying a zone. Where a test needs a UTC
// instant under another offset, it subtracts the offset itself.
int64_t Local(const char* text) {
  int64_t v = 0;
  EXPECT_TRUE(engine::Clock::ParseLocal(text, &v)) << text;
  return v;
}

// A file that cannot be opened gives an empty string, so a check for text in it fails instead of
// crashing.
std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The helper programs, as the test says they behave. Called on the worker thread.
struct FakeHelpers {
  // Guards the list of calls, which the worker thread fills while the test thread may read it.
  std::mutex mutex;
  std::vector<std::string> calls;  // "systemctl --user enable --now x.timer"
  // Set this and the status below before an object is made: the worker reads them, and the finder
  // does so without the lock.
  bool haveNotifySend = true;
  int managerStatus = 0;  // what every systemctl call exits with; -1: did not answer in time

  // The returned function keeps a pointer to this object, so the fake has to outlive every
  // DesktopNotifications built on it. The same holds for Finder.
  DesktopNotifications::Runner Runner() {
    return [this](const std::vector<std::string>& argv, double, std::string* out) {
      std::lock_guard<std::mutex> lock(mutex);
      // Only the file name of the program is kept, so "/usr/bin/systemctl" is recorded as
      // "systemctl" and the expected calls need no path.
      std::string line = fs::path(argv[0]).filename().string();
      for (std::size_t i = 1; i < argv.size(); ++i) line += " " + argv[i];
      calls.push_back(line);
      // Only a positive status comes with an error text; at -1, a helper that did not answer, the
      // output stays as it was.
      if (managerStatus > 0 && out) *out = "Failed to connect to bus: No medium found";
      return managerStatus;
    };
  }
  DesktopNotifications::Finder Finder() {
    return [this](const std::string& program) -> std::string {
      // An empty path is how the finder says that a program is not installed.
      if (program == "notify-send" && !haveNotifySend) return "";
      return "/usr/bin/" + program;
    };
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
};

class DesktopNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    // The offset is zero, so local time equals UTC and fire times appear unchanged in the units.
    // The reminders of 4 June lie three days ahead.
    engine::Clock::SetFixed(Local("2026-06-01T10:00:00"), 0);
    // Units go to a temporary folder named after the test, so the user's own units are never
    // touched and tests do not see each other's files.
    dir = fs::temp_directory_path() /
          ("lifter-units-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    engine::Log::SetEcho(true);
  }

  std::unique_ptr<DesktopNotifications> Make(bool enabled = true) {
    DesktopNotifications::Options o;
    o.enabled = enabled;
    o.unitDir = dir.string();
    return std::make_unique<DesktopNotifications>(o, helpers.Runner(), helpers.Finder());
  }
  static LocalNotification Reminder(const char* when, const char* text = "Comeback!") {
    LocalNotification n;
    n.channelId = "notify_daily_reminder";
    n.title = "You are stronger every sec.";
    n.text = text;
    n.smallIcon = "app_icon_small";
    n.largeIcon = "app_icon_large";
    n.fireLocalMicros = Local(when);
    return n;
  }
  // A start of the game: cancel, then the two reminders.
  static void Start(DesktopNotifications& d) {
    d.RegisterChannel({"notify_daily_reminder", "Daily Reminders", "", 3});
    // Cancelling has to come before scheduling; the other way round it would remove the reminders
    // just made.
    d.CancelAllScheduled();
    d.Schedule(Reminder("2026-06-04T12:00:00"));
    d.Schedule(Reminder("2026-06-04T20:00:00"));
    // The work is done on another thread, so files and calls may be looked at only once it is
    // idle. A failed ASSERT here leaves Start but not the test that called it.
    ASSERT_TRUE(d.WaitIdle(5));
  }
  int LinesWith(const std::string& fragment) {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::Lines())
      if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
  }

  FakeHelpers helpers;
  fs::path dir;
};

TEST_F(DesktopNotificationsTest, EachReminderIsATimerUnitNamedAfterTheChannelAndStarted) {
  auto d = Make();
  Start(*d);
  const fs::path timer = dir / "lifter-notify_daily_reminder-1.timer";
  const fs::path service = dir / "lifter-notify_daily_reminder-1.service";
  ASSERT_TRUE(fs::exists(timer));
  ASSERT_TRUE(fs::exists(service));
  ASSERT_TRUE(fs::exists(dir / "lifter-notify_daily_reminder-2.timer"));
  const std::string t = Read(timer);
  // 12:00 local at offset zero is written as 12:00:00 UTC, so the timer does not depend on the
  // zone of the service manager.
  EXPECT_NE(t.find("OnCalendar=2026-06-04 12:00:00 UTC\n"), std::string::npos) << t;
  EXPECT_NE(t.find(ReminderUnits::kMarker), std::string::npos);
  EXPECT_NE(t.find("Daily Reminders"), std::string::npos);
  // The program appears with the full path from the finder, every argument is quoted by itself,
  // and the large icon is the one passed on.
  EXPECT_NE(Read(service).find("ExecStart=\"/usr/bin/notify-send\" \"--app-name=Lifter\" \"--urgency=normal\" "
                               "\"--icon=app_icon_large\" \"You are stronger every sec.\" \"Comeback!\"\n"),
            std::string::npos)
      << Read(service);
  const std::vector<std::string> calls = helpers.Calls();
  // The service manager is probed before anything else is asked of it; the failure cases below
  // rely on this first call.
  EXPECT_EQ(calls.front(), "systemctl --user show-environment");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "systemctl --user enable --now lifter-notify_daily_reminder-1.timer"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "systemctl --user enable --now lifter-notify_daily_reminder-2.timer"), 1);
  EXPECT_EQ(d->Scheduled().size(), 2u);
}

TEST_F(DesktopNotificationsTest, CancellingStopsAndRemovesOnlyTheGamesOwnUnits) {
  // Another program's units, one of them with a name like ours but without the game's mark.
  std::ofstream(dir / "backup.timer") << "[Timer]\nOnCalendar=daily\n";
  // The name fits the game's pattern completely, so only the missing marker inside the file
  // protects it from removal.
  std::ofstream(dir / "lifter-notify_daily_reminder-7.timer") << "[Timer]\nOnCalendar=daily\n";
  {
    // The first object is gone before the second is made, so the second can learn about the
    // earlier units only from the folder.
    auto first = Make();
    Start(*first);
  }
  helpers.calls.clear();
  auto second = Make();
  Start(*second);
  const std::vector<std::string> calls = helpers.Calls();
  ASSERT_GE(calls.size(), 2u);
  // calls[0] is the probe and calls[1] a single disable naming all timers to stop, so both numbers
  // are looked for in the same line.
  const std::string disable = calls[1];
  EXPECT_EQ(disable.rfind("systemctl --user disable --now ", 0), 0u) << disable;
  EXPECT_NE(disable.find("lifter-notify_daily_reminder-1.timer"), std::string::npos);
  EXPECT_NE(disable.find("lifter-notify_daily_reminder-2.timer"), std::string::npos);
  EXPECT_EQ(disable.find("-7.timer"), std::string::npos);
  EXPECT_EQ(disable.find("backup"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "backup.timer"));
  EXPECT_TRUE(fs::exists(dir / "lifter-notify_daily_reminder-7.timer"));
  // The new pair, numbered afresh.
  EXPECT_TRUE(fs::exists(dir / "lifter-notify_daily_reminder-1.timer"));
  EXPECT_TRUE(fs::exists(dir / "lifter-notify_daily_reminder-2.timer"));
  // Numbering starts again at 1 after the cancel; counting on would have produced a third timer
  // here.
  EXPECT_FALSE(fs::exists(dir / "lifter-notify_daily_reminder-3.timer"));
}

TEST_F(DesktopNotificationsTest, AMissingFailingOrSlowHelperGivesOneLineAndTheScheduleIsOnlyRecorded) {
  struct Case {
    const char* label;
    bool notifySend;
    int managerStatus;
    const char* line;
  };
  // Without a notifier, the finder alone settles the matter. In the other two cases the probe runs
  // and either fails with a message or gets no answer.
  const Case cases[] = {
      {"no notifier", false, 0, "no notify-send on this system"},
      {"no service manager", true, 1, "no user service manager (Failed to connect to bus"},
      {"slow service manager", true, -1, "the user service manager did not answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Log::Clear();
    helpers.calls.clear();
    helpers.haveNotifySend = c.notifySend;
    helpers.managerStatus = c.managerStatus;
    auto d = Make();
    Start(*d);
    Start(*d);  // a second round asks nothing more
    EXPECT_EQ(LinesWith(c.line), 1);
    // Counts every line of this component, so a different second message would be caught as well.
    EXPECT_EQ(LinesWith("notifications:"), 1);
    EXPECT_LE(helpers.Calls().size(), 1u) << "at most the one probe";
    // Two and not four after two starts, because the cancel in the second start also clears what
    // was only recorded.
    EXPECT_EQ(d->Scheduled().size(), 2u) << "recorded";
    EXPECT_TRUE(fs::is_empty(dir));
  }
}

TEST_F(DesktopNotificationsTest, TurnedOffNothingIsScheduledButEarlierRemindersAreRemoved) {
  {
    auto on = Make();
    Start(*on);
  }
  auto off = Make(/*enabled=*/false);
  // The cancel inside Start still removes the units of the earlier run, while both new reminders
  // are dropped with a single line in the log.
  Start(*off);
  EXPECT_TRUE(off->Scheduled().empty());
  EXPECT_FALSE(fs::exists(dir / "lifter-notify_daily_reminder-1.timer"));
  EXPECT_EQ(LinesWith("reminders are off"), 1);
}

TEST_F(DesktopNotificationsTest, AReminderInThePastIsNotScheduled) {
  auto d = Make();
  // One second before the fixed time of 10:00:00, the closest whole second that is already past.
  d->Schedule(Reminder("2026-06-01T09:59:59"));
  ASSERT_TRUE(d->WaitIdle(5));
  EXPECT_TRUE(d->Scheduled().empty());
  EXPECT_EQ(LinesWith("would be in the past"), 1);
}

TEST(ReminderUnits, ArgumentsPassUnchangedThroughTheUnitSyntax) {
  // Every argument is quoted, even a plain one. Inside the quotes a backslash or quote mark gets a
  // backslash, and % and $ are doubled because systemd would otherwise expand them. A line break
  // becomes a space, since it would end the setting.
  EXPECT_EQ(ReminderUnits::QuoteExecArgument("plain"), "\"plain\"");
  EXPECT_EQ(ReminderUnits::QuoteExecArgument("say \"hi\" \\o/"), "\"say \\\"hi\\\" \\\\o/\"");
  EXPECT_EQ(ReminderUnits::QuoteExecArgument("100% $HOME"), "\"100%% $$HOME\"");
  EXPECT_EQ(ReminderUnits::QuoteExecArgument("two\nlines"), "\"two lines\"");
}

TEST(ReminderUnits, OnlyTheGamesNamesCountAsReminderFiles) {
  // Characters outside the permitted set, here a space and a slash, turn into underscores, so a
  // channel id can never lead out of the unit folder.
  EXPECT_EQ(ReminderUnits::UnitName("notify daily/reminder", 2), "lifter-notify_daily_reminder-2");
  for (const char* yes : {"lifter-notify_daily_reminder-1.timer", "lifter-a.b-12.service"})
    EXPECT_TRUE(ReminderUnits::IsReminderFileName(yes)) << yes;
  // Each name breaks one part of the pattern or more: a further suffix, no number, an unknown unit
  // type, another prefix, a letter after the number, a space in the channel.
  for (const char* no : {"lifter-x-1.timer.tmp", "lifter-x.timer", "lifter--1.socket", "other-x-1.timer",
                         "lifter-x-1a.timer", "lifter-a b-1.timer"})
    EXPECT_FALSE(ReminderUnits::IsReminderFileName(no)) << no;
}

// The fire time is a wall time; the instant follows the zone's own rules on the day it fires.
TEST(ReminderUnits, TheInstantOfALocalTimeFollowsDaylightSavingOfThatDay) {
  const char* old = std::getenv("TZ");
  // The value is copied because setenv may invalidate the pointer. Whether the variable existed is
  // remembered through `old`, so that an unset one is unset again and not left empty.
  const std::string saved = old ? old : "";
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // central Europe, no zone files needed
  tzset();
  // The zone's rules count only with the system clock; a fixed clock would answer with its own
  // offset, as the end of this test shows.
  engine::Clock::UseSystem();
  struct Case {
    const char* local;
    const char* utc;
  };
  const Case cases[] = {
      {"2026-03-28T20:00:00", "2026-03-28T19:00:00"},  // winter time, +1
      {"2026-03-29T12:00:00", "2026-03-29T10:00:00"},  // the day summer time starts, +2
      {"2026-10-25T12:00:00", "2026-10-25T11:00:00"},  // the day it ends, +1 again
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::Clock::FormatLocal(ReminderUnits::LocalToUtcMicros(Local(c.local))), c.utc) << c.local;
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // Makes the C library read the restored zone, so later tests in this process do not run in
  // central European time.
  tzset();
  engine::Clock::SetFixed(Local("2026-06-01T10:00:00"), 0);
  // A fixed clock keeps its own offset.
  engine::Clock::SetFixed(Local("2026-06-01T10:00:00") - 3 * 3600 * int64_t(1000000), 3 * 3600);
  // At a fixed offset of +3 hours, 12:00 local is 09:00 UTC, whatever the process's zone is.
  EXPECT_EQ(engine::Clock::FormatLocal(ReminderUnits::LocalToUtcMicros(Local("2026-06-04T12:00:00"))),
            "2026-06-04T09:00:00");
}

TEST(RunProgram, RunsWithoutAShellCapturesOutputAndGivesUpInTime) {
  std::string out;
  // printf reuses its format for each further argument, which gives "a b|" and then "$HOME;|". A
  // shell would have split the first argument and expanded the second.
  EXPECT_EQ(RunProgram({"printf", "%s|", "a b", "$HOME;"}, 5, &out), 0);
  EXPECT_EQ(out, "a b|$HOME;|") << "arguments reach the program as they are";
  EXPECT_EQ(RunProgram({"false"}, 5, nullptr), 1);
  // 127 is the shell's customary status for a command that was not found; it is used here although
  // no shell runs.
  EXPECT_EQ(RunProgram({"lifter-no-such-program"}, 5, nullptr), 127);
  const auto start = std::chrono::steady_clock::now();
  // The time limit of 0.2 seconds ends the wait with -1, a value no exit status can have.
  EXPECT_EQ(RunProgram({"sleep", "5"}, 0.2, nullptr), -1);
  // Well below the 5 seconds the program would sleep, with room for a slow machine, so waiting for
  // the program to finish would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_NE(FindInPath("sh"), "");
  EXPECT_EQ(FindInPath("lifter-no-such-program"), "");
}

}  // namespace
