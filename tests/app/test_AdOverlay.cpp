// The house ads drawn by the game: the local network on screen, its full-screen ads and the
// banner driven through the real scene by widget names. Times on the overlay are the frames'
// real time, so `run` moves them as a player's watching would.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/driver/CommandInterpreter.h"
#include "app/scene/GameApp.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "platform/services/ServicePlatforms.h"
#include "services/ads/AdsHelper.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Starts each test in a running game past its first launch, with all three kinds of ad ready.
// Tests act through driver commands or AdsHelper and read the overlay back by widget name.
class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetEngine();
    engine::Random::Seed(3);
    engine::Clock::SetFixed(1780000000000000, 0);
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("lifter_overlay_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "services.json") << R"({"adLoadSeconds":0.03})";
    services = std::make_unique<ServicePlatforms>(ServicePlatforms::Options{dir.string(), /*onScreen=*/true});
    app = std::make_unique<GameApp>();
    driver = std::make_unique<CommandInterpreter>(*app, CommandInterpreter::Hooks{});
    Cmd("start");
    Cmd("click Gender1");
    Cmd("click StartGameBtn");
    // A failed ASSERT in SetUp skips the test body, so no test runs against ads that never loaded;
    // TearDown still runs.
    ASSERT_TRUE(FramesUntil([&] { return Cmd("ads").find("interstitial=loaded rewarded=loaded banner=shown") != std::string::npos; }));
  }
  void TearDown() override {
    // The game goes before the services it was built on, and the folder only after the services
    // that were given it.
    app.reset();
    services.reset();
    fs::remove_all(dir);
    engine::Clock::UseSystem();
    testenv::RestoreEngine();
  }

  // Expects the command to be accepted, so every call is a check of its own besides returning the
  // answer.
  std::string Cmd(const std::string& line) {
    bool failed = false;
    const std::string answer = driver->Execute(line, &failed);
    EXPECT_FALSE(failed) << line << " -> " << answer;
    return answer;
  }
  // The counterpart for commands that must be refused; it returns the error text.
  std::string CmdError(const std::string& line) {
    bool failed = false;
    const std::string answer = driver->Execute(line, &failed);
    EXPECT_TRUE(failed) << line;
    return answer;
  }
  template <class Pred>
  bool FramesUntil(Pred done, double seconds = 10.0) {
    // The limit is wall time, while each turn steps the game by 1/60 s and sleeps only 2 ms, so
    // game time can run ahead of the clock. The sleep leaves time for work outside the frame.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      app->Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, so a condition met by the last frame still counts; `done` must therefore
    // bear being called repeatedly.
    return done();
  }
  // A rewarded request whose result is counted here.
  void Request(const char* placement) {
    // Counting the calls, rather than keeping a flag, lets a test tell one payment from two. The
    // callback writes into the fixture, which must outlive it.
    AdsHelper::ShowVideoRewardedAd(placement, [this](bool paid) {
      ++results;
      lastPaid = paid;
    });
  }

  fs::path dir;
  std::unique_ptr<ServicePlatforms> services;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<CommandInterpreter> driver;
  int results = 0;
  bool lastPaid = false;
};

// The countdown starts at 5, so 3 s leave 2; another 2.1 s bring the total to 5.1, just past the
// end. The reward is earned then but reported only after the close.
TEST_F(AdOverlayTest, ARewardedAdWatchedToTheEndPaysOnce) {
  Request("Watch");
  EXPECT_EQ(Cmd("visible AdOverlay"), "1");
  EXPECT_EQ(Cmd("text AdCountdown"), "Reward in 5");
  EXPECT_FALSE(Cmd("text AdTitle").empty());
  EXPECT_NE(CmdError("tap").find("covered by AdOverlay"), std::string::npos);  // the game is behind it
  Cmd("run 3");
  EXPECT_EQ(Cmd("text AdCountdown"), "Reward in 2");
  Cmd("run 2.1");
  EXPECT_EQ(Cmd("text AdCountdown"), "Reward earned!");
  EXPECT_EQ(results, 0);  // paid when it closes
  Cmd("click AdClose");
  EXPECT_EQ(Cmd("visible AdOverlay"), "0");
  ASSERT_TRUE(FramesUntil([&] { return results > 0; }));
  // Two more seconds of frames give a second, unwanted callback the chance to show up in the
  // count.
  Cmd("run 2");
  EXPECT_EQ(results, 1);
  EXPECT_TRUE(lastPaid);
}

// Closed after 2 of the 5 seconds. The request must still be answered, with false, so the test
// waits for the callback instead of merely seeing no payment.
TEST_F(AdOverlayTest, ARewardedAdClosedEarlyPaysNothing) {
  Request("Early");
  Cmd("run 2");
  Cmd("click AdCallToAction");  // a click is no close
  EXPECT_EQ(Cmd("visible AdOverlay"), "1");
  Cmd("click AdClose");
  ASSERT_TRUE(FramesUntil([&] { return results > 0; }));
  EXPECT_EQ(results, 1);
  EXPECT_FALSE(lastPaid);
  EXPECT_EQ(Cmd("visible AdOverlay"), "0");
}

// The close button stays hidden at 1 s and is there at 2.1 s, the extra tenth keeping the check
// off the exact boundary.
TEST_F(AdOverlayTest, AnInterstitialCanBeClosedAfterTwoSeconds) {
  ASSERT_TRUE(AdsHelper::ShowInterstitialAd("Pace"));
  EXPECT_EQ(Cmd("visible AdOverlay"), "1");
  EXPECT_EQ(Cmd("visible AdClose"), "0");
  EXPECT_EQ(Cmd("text AdCountdown"), "Close in 2");
  Cmd("run 1");
  EXPECT_EQ(Cmd("visible AdClose"), "0");
  Cmd("run 1.1");
  EXPECT_EQ(Cmd("visible AdClose"), "1");
  Cmd("click AdClose");
  EXPECT_EQ(Cmd("visible AdOverlay"), "0");
  // The layer asks for the next interstitial a second later.
  ASSERT_TRUE(FramesUntil([&] { return Cmd("ads").find("interstitial=loaded") != std::string::npos; }));
}

// Losing the fill must hide the strip by the very next query, while its return may take some
// frames and is waited for.
TEST_F(AdOverlayTest, TheBannerStripFollowsTheFill) {
  ASSERT_TRUE(FramesUntil([&] { return Cmd("visible AdBanner") == "1"; }));
  EXPECT_FALSE(Cmd("text AdBannerTitle").empty());
  Cmd("ads fill off");
  EXPECT_EQ(Cmd("visible AdBanner"), "0");
  Cmd("ads fill on");
  ASSERT_TRUE(FramesUntil([&] { return Cmd("visible AdBanner") == "1"; }));
}

// Quitting drops the open request without calling back, neither paid nor unpaid. The second half
// starts the same app again and shows a new ad, so the abandoned one must not block later
// requests.
TEST_F(AdOverlayTest, AnAdOnScreenWhenTheGameQuitsEndsWithoutAResult) {
  Request("Quit");
  EXPECT_EQ(Cmd("visible AdOverlay"), "1");
  app->Quit();
  services->Settle();
  EXPECT_EQ(results, 0);
  Cmd("start");
  ASSERT_TRUE(FramesUntil([&] { return Cmd("ads").find("rewarded=loaded") != std::string::npos; }));
  Request("After");
  EXPECT_EQ(Cmd("visible AdOverlay"), "1");
}

}  // namespace
