/*
 * Runs whole driver scripts in process and compares the printed text and the exit code. Every test
 * goes through Drive, which parses the arguments as a command line would and hands string streams
 * to RunHeadless. The code is 0 when every command was accepted, 1 when one was refused, and 2
 * when the start time is impossible.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/HeadlessDriver.h"
#include "app/driver/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace {

struct DriverRun {
  int exitCode;
  std::string out;
};

// `args` stands in for argv, program name first. The pointers are only borrowed, so their strings
// must live until the call returns.
DriverRun Drive(const std::string& script, std::vector<const char*> args = {"lifter", "--headless", "--seed", "5"}) {
  engine::Log::SetEcho(false);
  // A new in-memory store for each call, so nothing saved by one run reaches the next; a `restart`
  // inside a script stays on the same store.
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

// Five queries give five lines; the comment, clicks, tap, run and setpref print nothing. The 1 for
// KEY_POWER is what a single tap has earned after half a second.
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
  // Each fragment is the part of the message that names the reason, so a command refused for the
  // wrong reason fails too. 1e39 is a valid double but lies above the largest float, about 3.4e38.
  const Case cases[] = {
      {"jump", "unknown command"},
      {"frames 2.5", "whole number"},
      {"click NoSuchThing", "no object named"},
      {"click Gender1", "not active"},  // the setup is over once the game has started
      {"setpref KEY_X int twelve", "not a 32-bit int"},
      {"setpref KEY_X float 1e39", "not a finite float"},  // would be stored as infinity
      {"setpref KEY_X float -1e39", "not a finite float"},
      {"setpref KEY_X float nan", "not a finite float"},
      {"setpref KEY_X float inf", "not a finite float"},
      {"clock set tomorrow", "clock set"},
      {"clock set 2024-04-31T00:00:00", "real date"},
      {"clock set 2023-02-29T12:00:00", "real date"},
      {"clock +9.3e12", "the clock is unchanged"},
      {"clock +1e13", "the clock is unchanged"},
      {"frames 1e300", "at most 10000000 frames"},
      {"frames 10000001", "at most 10000000 frames"},
      {"run 1e19", "at most 10000000 frames"},
      {"run 166667", "at most 10000000 frames"},  // 10000020 frames at 1/60 s
      {"run nan", "non-negative number"},
      {"screenshot shot.png", "window or the web build"},
  };
  for (const Case& c : cases) {
    // Every case gets its own run past the setup; the final `state mode` must still answer, which
    // shows that an error does not stop the script.
    const DriverRun r = Drive(std::string("start\nclick Gender1\nclick StartGameBtn\n") + c.line + "\nstate mode\n");
    EXPECT_EQ(r.exitCode, 1) << c.line;
    EXPECT_NE(r.out.find(std::string("error: ")), std::string::npos) << c.line;
    EXPECT_NE(r.out.find(c.fragment), std::string::npos) << c.line << " -> " << r.out;
    EXPECT_NE(r.out.find("NORMAL"), std::string::npos) << "the run goes on after " << c.line;
  }
}

TEST(HeadlessDriverTest, RefusedFloatIsNotStored) {
  const DriverRun r = Drive("setpref KEY_X float 1e39\npref KEY_X\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "error: not a finite float: 1e39\n<absent>\n");
}

TEST(HeadlessDriverTest, ImpossibleStartTimeIsRefusedBeforeAnythingRuns) {
  struct Case {
    const char* now;
    int exitCode;
  };
  // 2024 is a leap year and 2023 is not, so the same 29 February is accepted once and refused
  // once. Drive expects Parse to succeed for all three, so the refusal comes from RunHeadless.
  const Case cases[] = {
      {"2023-02-31T00:00:00", 2},
      {"2023-02-29T08:00:00", 2},
      {"2024-02-29T08:00:00", 0},
  };
  for (const Case& c : cases) {
    const DriverRun r = Drive("start\nstate mode\n", {"lifter", "--headless", "--now", c.now});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.now;
    EXPECT_EQ(r.out, c.exitCode == 0 ? "WAIT\n" : "") << c.now;
  }
}

TEST(HeadlessDriverTest, EmptyAnswersAreEmptyLines) {
  // A stored empty string prints an empty line, while a missing key prints <absent>. The space
  // that ends the setpref and type commands is what gives them an empty value.
  const DriverRun r = Drive(
      "setpref KEY_NOTE string \npref KEY_NOTE\npref NoSuchKey\n"
      "start\ntype Playername \ntext Playername\nvisible FirstPanel\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "\n<absent>\n\n1\n");
}

TEST(HeadlessDriverTest, RestartRelaunchesOnTheSameStore) {
  const std::string readOuts = "text Power\ntext NowItemName\nstate scale\n";
  const DriverRun r = Drive(
      "start\nclick Gender2\ntype Playername Ann\nclick StartGameBtn\ntap\nrun 2\n" + readOuts +
      "restart\nstate mode\nvisible FirstPanel\npref KEY_NAME\npref KEY_SEX\n" + readOuts);
  EXPECT_EQ(r.exitCode, 0);
  std::istringstream lines(r.out);
  std::string before[3], after[3], line;
  // The output is read in the order of the script: three read-outs, four answers after the
  // restart, then the same three read-outs again.
  for (std::string& l : before) std::getline(lines, l);
  std::string relaunch;
  for (int i = 0; i < 4 && std::getline(lines, line); ++i) relaunch += line + "\n";
  for (std::string& l : after) std::getline(lines, l);
  EXPECT_EQ(relaunch, "NORMAL\n0\nAnn\n1\n");
  // Without this, a game that earned nothing would compare zero with zero and pass.
  ASSERT_NE(before[0], "0") << "the lift should have earned power";
  // Right after the relaunch, with no frame asked for, the read-outs show the stored game.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], before[i]) << readOuts;
}

TEST(HeadlessDriverTest, ClockCommandsMoveTheStampedTime) {
  struct Case {
    const char* line;
    int64_t movedTicks;  // 100 ns ticks
    bool refused;
  };
  // One second is 10,000,000 ticks: 3600 s make 36,000,000,000, and noon to noon the next day is
  // 86,400 s, or 864,000,000,000. A refused command must leave the stamp where it was.
  const Case cases[] = {
      {"clock +3600", 36000000000, false},
      {"clock +1.001", 10010000, false},
      {"clock set 2026-01-02T12:00:00", 864000000000, false},
      {"clock +9.3e12", 0, true},
      {"clock +-1e11", 0, true},  // before year 1
      {"clock set 2024-04-31T00:00:00", 0, true},
  };
  for (const Case& c : cases) {
    // The start time is fixed and the differences are compared exactly, so the half second of
    // frames must not show up in the stamp.
    const DriverRun r = Drive(std::string("start\nclick Gender1\nclick StartGameBtn\npref OFFTIME\n") + c.line +
                                  "\ntap\nrun 0.5\npref OFFTIME\n",
                              {"lifter", "--headless", "--now", "2026-01-01T12:00:00", "--utc-offset", "+02:00"});
    EXPECT_EQ(r.exitCode, c.refused ? 1 : 0) << c.line;
    std::istringstream lines(r.out);
    std::string before, error, after;
    std::getline(lines, before);
    // A refused command prints its error between the two stamps; it has to be consumed here or it
    // would be taken for the second one.
    if (c.refused) std::getline(lines, error);
    std::getline(lines, after);
    ASSERT_FALSE(before.empty()) << c.line;
    EXPECT_EQ(before[0], '-');
    // rfind with position 0 matches only at the start of the line. For an accepted command `error`
    // stays empty and the result is npos.
    EXPECT_EQ(error.rfind("error: ", 0), c.refused ? 0u : std::string::npos) << c.line << " -> " << error;
    // The stamps are negative numbers, yet a later time is still the larger one, so the difference
    // is the movement forward.
    EXPECT_EQ(std::stoll(after) - std::stoll(before), c.movedTicks) << c.line;
  }
}

}  // namespace
