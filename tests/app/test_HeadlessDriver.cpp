#include <gtest/gtest.h>

#include <sstream>

#include "app/driver/HeadlessDriver.h"
#include "app/driver/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

struct DriverRun {
  int exitCode;
  std::string out;
};

DriverRun Drive(const std::string& script, std::vector<const char*> args = {"lifter", "--headless", "--seed", "5"}) {
  engine::Log::SetEcho(false);
  engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
  LaunchOptions options;
  std::string error;
  EXPECT_TRUE(options.Parse(int(args.size()), const_cast<char**>(args.data()), &error)) << error;
  std::istringstream in(script);
  std::ostringstream out;
  const int code = RunHeadless(options, in, out);
  engine::Log::SetEcho(true);
  return {code, out.str()};
}

TEST(HeadlessDriverTest, AnswersQueriesLineByLineAndSkipsComments) {
  const DriverRun r = Drive(
      "# first launch\n"
      "pref KEY_ITEM\n"
      "start\n"
      "state mode\n"
      "click Gender1\n"
      "click StartGameBtn\n"
      "state mode\n"
      "tap\n"
      "run 0.5\n"
      "pref KEY_POWER\n"
      "setpref KEY_RATE int 1\n"
      "pref KEY_RATE\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "<absent>\nWAIT\nNORMAL\n1\n1\n");
}

TEST(HeadlessDriverTest, BadCommandsAnswerAnErrorAndTheRunExitsOne) {
  struct Case {
    const char* line;
    const char* fragment;
  };
  const Case cases[] = {
      {"jump", "unknown command"},
      {"frames 2.5", "whole number"},
      {"click NoSuchThing", "no object named"},
      {"click Gender1", "not active"},  // the setup is over once the game has started
      {"setpref KEY_X int twelve", "not a 32-bit int"},
      {"clock set tomorrow", "clock set"},
      {"screenshot shot.png", "window or the web build"},
  };
  for (const Case& c : cases) {
    const DriverRun r = Drive(std::string("start\nclick Gender1\nclick StartGameBtn\n") + c.line + "\nstate mode\n");
    EXPECT_EQ(r.exitCode, 1) << c.line;
    EXPECT_NE(r.out.find(std::string("error: ")), std::string::npos) << c.line;
    EXPECT_NE(r.out.find(c.fragment), std::string::npos) << c.line << " -> " << r.out;
    EXPECT_NE(r.out.find("NORMAL"), std::string::npos) << "the run goes on after " << c.line;
  }
}

TEST(HeadlessDriverTest, RestartRelaunchesOnTheSameStore) {
  const DriverRun r = Drive(
      "start\nclick Gender2\ntype Playername Ann\nclick StartGameBtn\n"
      "restart\nstate mode\nvisible FirstPanel\npref KEY_NAME\npref KEY_SEX\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "NORMAL\n0\nAnn\n1\n");
}

TEST(HeadlessDriverTest, ClockCommandsMoveTheStampedTime) {
  const DriverRun r = Drive("start\nclick Gender1\nclick StartGameBtn\npref OFFTIME\nclock +3600\ntap\nrun 0.5\npref OFFTIME\n",
                      {"lifter", "--headless", "--now", "2026-01-01T12:00:00", "--utc-offset", "+02:00"});
  EXPECT_EQ(r.exitCode, 0);
  std::istringstream lines(r.out);
  std::string before, after;
  std::getline(lines, before);
  std::getline(lines, after);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before[0], '-');
  // One hour in 100 ns ticks.
  EXPECT_EQ(std::stoll(after) - std::stoll(before), 36000000000LL);
}

}  // namespace
