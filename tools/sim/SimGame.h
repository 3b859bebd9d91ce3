#pragma once
// One seeded game of the balance simulator: the real scene (GameApp) on a memory store, the
// headless services and the automation driver, stepped at a fixed frame like `lifter --headless`.
// The device clock follows the frames, so the stamps the game writes, the offline minutes and
// the hour of the daily gift are those of the simulated player. A span with the game closed is
// paid by the game's own offline rules: the clock moves on and the game launches again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/driver/CommandInterpreter.h"
#include "app/scene/GameApp.h"

class ServicePlatforms;
class ScopedNotificationService;

// One line of the timeline.
struct SimSample {
  double t = 0;  // simulated seconds since the first launch
  uint64_t power = 0, money = 0;
  int best = 0, carried = 0;
  int lift = 0, earn = 0, offline = 0;
  uint64_t gainPerLift = 0;  // the carried dumbbell's power per lift x the whole earn bonus
  float height = 0;          // feet
  long long taps = 0;
  int adsWatched = 0;        // rewarded ads watched to their reward
  int interstitials = 0;     // interstitials the game showed
  int duelsWon = 0, duelsLost = 0;
  int launches = 0;
};

class SimGame {
 public:
  struct Options {
    float dt = 1.0f / 60.0f;
    std::string start = "2026-06-01T08:00:00";  // local time of the first launch
    double sampleSeconds = 60;                  // one timeline row at least this often
    bool trace = false;                         // stderr: every press that did not take
  };

  SimGame(const Options& options, uint64_t seed);
  ~SimGame();
  SimGame(const SimGame&) = delete;
  SimGame& operator=(const SimGame&) = delete;

  // First launch through the creation screen. False with *error when the game cannot start.
  bool Begin(std::string* error);

  // Let the game run: frames of the fixed step, the clock along with them.
  void Advance(double seconds);
  // One finger on the play area. False with the name of what covers it.
  bool Tap(std::string* coveredBy = nullptr);
  // Press a widget by name through the driver; false when it is not there or not pressable.
  bool Click(const std::string& name);
  bool Visible(const std::string& name);
  // The rewarded ad just asked for is watched: the game is paused while it plays, the clock goes
  // on, and the reward reaches the game on the next frame (headless ads end watched).
  void WatchAdSeconds(double seconds);
  // Close the game, stay away `seconds`, open it again (offline pay and gifts happen in the game).
  bool CloseFor(double seconds, std::string* error);

  double now() const { return t_; }
  bool running() const { return app_.launched(); }
  void CountTap() { ++taps_; }
  void CountAd() { ++ads_; }
  void CountDuel(bool won) { won ? ++won_ : ++lost_; }

  SimSample Read() const;
  // The timeline so far (a row per sample interval and one at every change of best dumbbell).
  const std::vector<SimSample>& timeline() const { return timeline_; }
  // Seconds at which dumbbell k (index k) was first owned; negative when not yet.
  const std::vector<double>& reached() const { return reached_; }
  int dumbbells() const { return dumbbellCount_; }
  void Record();  // a row now

 private:
  void Launch(std::string* error, bool* ok);
  void Watch();  // after each step: milestones, sample interval, interstitial count, log

  Options options_;
  GameApp app_;
  std::unique_ptr<ServicePlatforms> services_;
  std::unique_ptr<ScopedNotificationService> reminders_;
  CommandInterpreter driver_;
  double t_ = 0;
  double nextSample_ = 0;
  long long taps_ = 0;
  int ads_ = 0, won_ = 0, lost_ = 0, launches_ = 0;
  int interstitials_ = 0, lastInternCount_ = 0;
  int lastBest_ = 0;
  int dumbbellCount_ = 0;
  std::vector<SimSample> timeline_;
  std::vector<double> reached_;
};
