// The game with its hosted services installed as a front-end installs them: the local ad
// network (headless: results as scripted; on screen: drawn by the ad overlay) and the local
// backend. Rewarded results reach the game once, on the main thread; analytics events and the
// quit report reach the driver and the data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/driver/CommandInterpreter.h"
#include "app/driver/LaunchOptions.h"
#include "app/headless/HeadlessDriver.h"
#include "app/scene/GameApp.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/services/ServicePlatforms.h"
#include "services/ads/AdsHelper.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// The search resumes one character after each hit, so overlapping matches count as well: "aa" in
// "aaa" gives 2.
int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A headless run through the real front-end: each command's answer, one per line.
std::string Drive(const std::string& script, const std::string& dataDir = "") {
  engine::Log::SetEcho(false);
  // Each run gets an empty store in memory, so what one script saved can't change the next, even
  // when a test calls Drive in a loop.
  engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
  std::vector<std::string> args = {"lifter", "--headless", "--seed", "5", "--now", "2026-06-01T10:00:00"};
  if (!dataDir.empty()) args.insert(args.end(), {"--data-dir", dataDir});
  std::vector<char*> argv;
  // argv points into the strings held by args, so args must be complete before this loop and
  // outlive Parse.
  for (std::string& a : args) argv.push_back(a.data());
  LaunchOptions options;
  std::string error;
  EXPECT_TRUE(options.Parse(int(argv.size()), argv.data(), &error)) << error;
  std::istringstream in(script);
  std::ostringstream out;
  RunHeadless(options, in, out);
  // Clock and log echo are process-wide, so both are put back before the next test; nothing
  // between here and the top returns early.
  engine::Clock::UseSystem();
  engine::Log::SetEcho(true);
  return out.str();
}

// Ends in a newline so that a test can append its own commands directly.
const char* kPlaying = "start\nclick Gender1\nclick StartGameBtn\nframes 3\n";

TEST(HostedServicesHeadless, TheNetworkFillsAndARewardedRequestEndsAsScripted) {
  // How often each outcome must be reported. Both counts are 0 when the ad never came on screen,
  // so neither a reward nor a close may be announced.
  struct Case {
    const char* script;
    int paid, closed;
    const char* logged;
  };
  const Case cases[] = {
      {"", 1, 0, "InternalShowRewardedAd"},
      {"ads next complete\n", 1, 0, "InternalShowRewardedAd"},
      {"ads next skip\n", 0, 1, "MAX rewarded ad hidden"},
      {"ads next fail\n", 0, 0, "MAX rewarded ad failed to display"},
      {"ads fill off\n", 0, 0, "Cannot show MAX rewarded ad: ad is not loaded."},
  };
  for (const Case& c : cases) {
    // The first "ads" runs before the case's own script, so the status line shows everything
    // loaded even in the "fill off" case. "log" comes last so that the output also holds the
    // messages the request caused.
    const std::string out = Drive(std::string(kPlaying) + "ads\n" + c.script + "ads show rewarded Trial\nframes 3\nlog\n");
    EXPECT_NE(out.find("fill=on interstitial=loaded rewarded=loaded banner=shown"), std::string::npos) << out;
    EXPECT_EQ(Occurrences(out, "ads: rewarded Trial paid its reward"), c.paid) << c.script;
    EXPECT_EQ(Occurrences(out, "ads: rewarded Trial closed without its reward"), c.closed) << c.script;
    EXPECT_NE(out.find(c.logged), std::string::npos) << c.script;
  }
}

TEST(HostedServicesHeadless, AResultIsFollowedByAReloadASecondLater) {
  // The first "ads" follows the show directly and the second comes after 1.5 s of game time, past
  // the one second the reload waits.
  const std::string out = Drive(std::string(kPlaying) + "ads show rewarded A\nads\nrun 1.5\nads\n");
  std::istringstream lines(out);
  std::string shown, right, later;
  // Lines are told apart by position alone: the show's answer, then the two status lines. This
  // holds only while start, click, frames and run print nothing; a new line from any of them would
  // shift all three.
  std::getline(lines, shown);
  std::getline(lines, right);
  std::getline(lines, later);
  EXPECT_NE(right.find("rewarded=empty"), std::string::npos) << out;  // used up by the show
  EXPECT_NE(later.find("rewarded=loaded"), std::string::npos) << out;
}

TEST(HostedServicesHeadless, EventsReachTheDriverAndTheDataDirectoryWithTheQuitReport) {
  // The process id keeps test processes running side by side out of each other's directory, and
  // the removal below clears what an earlier run with the same id left behind.
  const fs::path dir = fs::temp_directory_path() / ("lifter_hosted_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The second "events" after the show must not list the event again, which is why the count below
  // is 1 and not 2.
  const std::string out = Drive(std::string(kPlaying) + "frames 3\nevents\nads show rewarded P\nevents\nevents\nquit\n",
                                dir.string());
  std::istringstream answers(out);
  std::string line, all;
  while (std::getline(answers, line)) all += line + "\n";
  EXPECT_NE(all.find("\"name\":\"login\""), std::string::npos) << all;
  EXPECT_EQ(Occurrences(all, "\"name\":\"show_rewarded_ads_P\""), 1) << all;  // asked twice, listed once

  // Read only after Drive has returned, when "quit" has been carried out and its report written.
  std::ifstream file(dir / "analytics.jsonl");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(Occurrences(text.str(), "\"name\":\"login\""), 1) << text.str();
  EXPECT_EQ(Occurrences(text.str(), "\"name\":\"show_rewarded_ads_P\""), 1);
  EXPECT_EQ(Occurrences(text.str(), "\"name\":\"event_exit_0\""), 2) << text.str();  // the quit report
  // The checks above are EXPECTs, which let the test go on after a failure, so this clean-up is
  // still reached.
  fs::remove_all(dir);
}

TEST(HostedServicesHeadless, TheSettingsFileNamesTheUnitsAndAWrongValueIsWarnedOnce) {
  const fs::path dir = fs::temp_directory_path() / ("lifter_hosted_cfg_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The unnamed stream is destroyed at the end of the statement, which closes the file before the
  // game reads it. The text given for "adLoadSeconds" is the wrong value that must be warned
  // about.
  std::ofstream(dir / "services.json") << R"({"fill":false,"adUnits":{"rewarded":"house-r"},"adLoadSeconds":"soon"})";
  const std::string out = Drive(std::string(kPlaying) + "ads\nlog\n", dir.string());
  EXPECT_NE(out.find("fill=off"), std::string::npos) << out;
  EXPECT_EQ(Occurrences(out, "\"adLoadSeconds\" is"), 1) << out;
  EXPECT_NE(out.find("MAX rewarded ad failed to load: no fill"), std::string::npos) << out;
  fs::remove_all(dir);
}

// In-process, to look at threads and the scene's end.
class HostedServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetEngine();
    engine::Random::Seed(3);
    // Only the engine's clock stands still here; FramesUntil measures its limit on the steady
    // clock, which keeps running.
    engine::Clock::SetFixed(1780000000000000, 0);
  }
  void TearDown() override {
    // The game goes before its services, the reverse of Start, so they are still there while it
    // shuts down.
    app.reset();
    services.reset();
    engine::Clock::UseSystem();
    testenv::RestoreEngine();
  }
  void Start(bool onScreen) {
    // The services come first, so they are in place by the time the game is built and the first
    // command runs.
    services = std::make_unique<ServicePlatforms>(ServicePlatforms::Options{"", onScreen});
    app = std::make_unique<GameApp>();
    driver = std::make_unique<CommandInterpreter>(*app, CommandInterpreter::Hooks{});
    Cmd("start");
    Cmd("click Gender1");
    Cmd("click StartGameBtn");
  }
  std::string Cmd(const std::string& line) {
    bool failed = false;
    const std::string answer = driver->Execute(line, &failed);
    // A failed command is recorded with its answer but doesn't end the test; Settle follows either
    // way.
    EXPECT_FALSE(failed) << line << " -> " << answer;
    services->Settle();
    return answer;
  }
  // Frames until `done`, with real time for the network's thread between them (bounded).
  template <class Pred>
  bool FramesUntil(Pred done, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      app->Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asks once more, so a result that came with the last frame counts even if the time ran out
    // meanwhile.
    return done();
  }

  std::unique_ptr<ServicePlatforms> services;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<CommandInterpreter> driver;
};

TEST_F(HostedServicesTest, RewardedResultsRunOnTheMainThreadOnce) {
  Start(false);
  Cmd("frames 3");
  const std::thread::id main = std::this_thread::get_id();
  int calls = 0;
  bool onMain = true, paid = false;
  AdsHelper::ShowVideoRewardedAd("Threads", [&](bool r) {
    ++calls;
    paid = r;
    // Once one call has come from another thread the flag stays false, whatever later calls do.
    onMain = onMain && std::this_thread::get_id() == main;
  });
  ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
  // Two more seconds of game time give a wrongly repeated result the chance to show up before the
  // count is checked.
  Cmd("run 2");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(paid);
  EXPECT_TRUE(onMain);
}

TEST_F(HostedServicesTest, ResultsArrivingAfterTheSceneIsGoneChangeNothing) {
  Start(false);
  Cmd("frames 3");
  int calls = 0;
  AdsHelper::ShowVideoRewardedAd("Gone", [&](bool) { ++calls; });
  // Called on the game directly because Cmd would settle the services first, and the result could
  // then arrive while the scene still stood.
  app->Quit();  // the network's notifications are still on their way
  services->Settle();
  EXPECT_EQ(calls, 0);
  // A new launch in the same process works as the first did.
  Cmd("start");
  Cmd("frames 3");
  // Adds to the same counter as the first request, so the final 1 also shows that the old result
  // didn't turn up late.
  AdsHelper::ShowVideoRewardedAd("Again", [&](bool) { ++calls; });
  ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
}

}  // namespace
