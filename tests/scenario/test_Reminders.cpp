// The comeback reminders through the headless driver, as a tool would see them: `--now` and
// `--utc-offset` set the device clock, `notifications` lists what the launch scheduled. The
// fire times are wall times of the device, whatever its UTC offset and whatever the system's
// zone (TZ) does in the three days before they fire.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver/LaunchOptions.h"
#include "app/headless/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

// The system zone set for one test, and put back.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneForTest() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// The two reminders' fire times and titles, from a fresh headless run at `now`.
std::vector<std::string> Reminders(const std::string& now, const std::string& offset, const std::string& extra = "") {
  engine::Log::SetEcho(false);
  engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
  std::vector<const char*> args = {"lifter", "--headless", "--seed", "3", "--now", now.c_str()};
  if (!offset.empty()) {
    args.push_back("--utc-offset");
    args.push_back(offset.c_str());
  }
  LaunchOptions options;
  std::string error;
  EXPECT_TRUE(options.Parse(int(args.size()), const_cast<char**>(args.data()), &error)) << error;
  std::istringstream in("start\n" + extra + "notifications\n");
  std::ostringstream out;
  EXPECT_EQ(RunHeadless(options, in, out), 0) << out.str();
  engine::Log::SetEcho(true);
  std::vector<std::string> lines;
  std::istringstream answer(out.str());
  for (std::string line; std::getline(answer, line);) {
    // "time<TAB>title<TAB>text": the time and the title.
    const std::size_t second = line.find('\t', line.find('\t') + 1);
    lines.push_back(line.substr(0, second));
  }
  return lines;
}

std::vector<std::string> Expect(const std::string& noon, const std::string& evening) {
  return {noon + "\tYou are stronger every sec.", evening + "\tHey! You miss something."};
}

TEST(RemindersScenario, FireTimesAroundNoonAndLateEvening) {
  struct Case {
    const char* now;
    const char* offset;
    const char* noon;
    const char* evening;
  };
  const Case cases[] = {
      {"2026-06-01T11:59:59", "", "2026-06-04T12:00:00", "2026-06-04T20:00:00"},
      {"2026-06-01T12:00:00", "", "2026-06-04T12:00:00", "2026-06-04T20:00:00"},
      {"2026-06-01T23:00:00", "", "2026-06-05T12:00:00", "2026-06-05T20:00:00"},
      // Another offset: the same wall times.
      {"2026-06-01T11:59:59", "-05:00", "2026-06-04T12:00:00", "2026-06-04T20:00:00"},
      {"2026-06-01T23:00:00", "+09:30", "2026-06-05T12:00:00", "2026-06-05T20:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.now) + " " + c.offset);
    EXPECT_EQ(Reminders(c.now, c.offset), Expect(c.noon, c.evening));
  }
}

TEST(RemindersScenario, ADaylightSavingChangeBeforeTheyFireKeepsTheirWallTimes) {
  // Central Europe: summer time starts on 2026-03-29 at 02:00 and ends on 2026-10-25 at 03:00.
  ZoneForTest zone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(Reminders("2026-03-26T13:00:00", "+01:00"), Expect("2026-03-30T12:00:00", "2026-03-29T20:00:00"));
  EXPECT_EQ(Reminders("2026-03-29T01:30:00", "+01:00"), Expect("2026-04-01T12:00:00", "2026-04-01T20:00:00"));
  EXPECT_EQ(Reminders("2026-10-22T21:00:00", "+02:00"), Expect("2026-10-26T12:00:00", "2026-10-26T20:00:00"));
}

TEST(RemindersScenario, ARestartReplacesThemWithTwoFromTheNewTime) {
  // Two days later the game starts again: still exactly two, both from the second start.
  EXPECT_EQ(Reminders("2026-06-01T09:00:00", "", "clock +172800\nrestart\n"),
            Expect("2026-06-06T12:00:00", "2026-06-06T20:00:00"));
}

}  // namespace
