/*
 * Runs one simulated game from first launch to the end of its span, on a fixed clock and a memory
 * store. A policy first calls Begin, then moves the game with Advance, Tap, Click, WatchAdSeconds
 * and CloseFor. The methods that pass time or press a button end by way of Watch, which compares
 * the save with what was last seen and adds rows to the timeline. Simulated time t_ and the engine
 * clock are moved side by side, so a step that moves one must move the other.
 */
#include "tools/sim/SimGame.h"

#include <cmath>
#include <cstdio>

#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Clock.h"
#include "engine/Links.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "home/PanelHome.h"
#include "platform/services/ServicePlatforms.h"
#include "platform/store/SaveStore.h"
#include "services/notifications/NotificationService.h"
#include "services/notifications/RecordingNotifications.h"

// Clock, random seed, store and services are global to the engine, so they are all in place before
// Begin launches the game.
SimGame::SimGame(const Options& options, uint64_t seed) : options_(options), driver_(app_, {}) {
  engine::Log::SetEcho(false);
  engine::Random::Seed(seed);
  int64_t local = 0;
  engine::Clock::ParseLocal(options_.start, &local);
  engine::Clock::SetFixed(local, 0);
  engine::SaveStore::OpenMemory();
  // The headless devices: ads end as scripted (watched by default), nothing leaves the process.
  services_ = std::make_unique<ServicePlatforms>(ServicePlatforms::Options{"", /*onScreen=*/false});
  engine::Links::Use(engine::Links::Recording());
  reminders_ = std::make_unique<ScopedNotificationService>(std::make_shared<RecordingNotifications>());
  driver_.SetStep(options_.dt);
}

// The game quits while its services are still there; these then go in the reverse of the order
// they were made.
SimGame::~SimGame() {
  app_.Quit();
  reminders_.reset();
  services_.reset();
}

// The first frame after a launch is added neither to t_ nor to the clock.
void SimGame::Launch(std::string* error, bool* ok) {
  *ok = app_.Launch(error);
  if (!*ok) return;
  ++launches_;
  app_.Frame(options_.dt);
  services_->Settle();
}

bool SimGame::Begin(std::string* error) {
  bool ok = false;
  Launch(error, &ok);
  if (!ok) return false;
  if (GameplayManager* g = GameplayManager::Instance()) dumbbellCount_ = int(g->ListItem().listItem.size());
  // Index 0 stays unused, so dumbbell k sits at index k. Must be sized before the first Click,
  // whose Watch writes only inside this vector.
  reached_.assign(dumbbellCount_ + 1, -1.0);
  if (!Click("Gender1") || !Click("StartGameBtn")) {
    *error = "the creation screen did not start the game";
    return false;
  }
  Advance(options_.dt);
  Record();
  return true;
}

void SimGame::Advance(double seconds) {
  if (!app_.launched()) return;
  // Whole frames only: at 1/60 s, 0.01 s rounds to one frame and 0.005 s to none. The clock then
  // moves by the frames run, not by the seconds asked for.
  const long long frames = std::llround(seconds / options_.dt);
  for (long long i = 0; i < frames; ++i) {
    app_.Frame(options_.dt);
    t_ += options_.dt;
  }
  engine::Clock::Advance(double(frames) * options_.dt);
  // Runs once after all the frames, so a dumbbell gained midway is stamped with the end of the
  // span. Short steps give finer milestones.
  Watch();
}

bool SimGame::Tap(std::string* coveredBy) {
  const GameApp::TapResult r = app_.TapPlayArea();
  if (r.tapped) ++taps_;
  if (coveredBy) *coveredBy = r.coveredBy;
  return r.tapped;
}

bool SimGame::Click(const std::string& name) {
  bool failed = false;
  const std::string answer = driver_.Execute("click " + name, &failed);
  if (failed && options_.trace) std::fprintf(stderr, "lifter-sim: %.2f s: click %s: %s\n", t_, name.c_str(), answer.c_str());
  services_->Settle();
  Watch();
  return !failed;
}

bool SimGame::Visible(const std::string& name) {
  bool failed = false;
  return driver_.Execute("visible " + name, &failed) == "1" && !failed;
}

// Time passes with no frames run, so the play area earns nothing from stepping while the ad plays.
void SimGame::WatchAdSeconds(double seconds) {
  services_->Settle();
  app_.Pause();
  engine::Clock::Advance(seconds);
  t_ += seconds;
  app_.Resume();
  Advance(options_.dt);  // the reward's callback runs on this frame
}

bool SimGame::CloseFor(double seconds, std::string* error) {
  // One row before the gap and one after it, so the timeline shows what the absence itself
  // brought.
  Record();
  app_.Quit();
  engine::Clock::Advance(seconds);
  t_ += seconds;
  bool ok = false;
  Launch(error, &ok);
  Watch();
  Record();
  return ok;
}

// Height and gain need a running game and stay 0 without one; the rest comes from the save and the
// counters.
SimSample SimGame::Read() const {
  SimSample s;
  s.t = t_;
  s.power = GameSave::PlayerPow();
  s.money = GameSave::PlayerMoney();
  s.best = GameSave::GetMaxItemCarry();
  s.carried = GameSave::GetItemCarry();
  s.lift = GameSave::PlayerLiftSpeedUpgrade();
  s.earn = GameSave::PlayerEarnUpgrade();
  s.offline = GameSave::PlayerOfflineUpgrade();
  if (GameplayManager* g = GameplayManager::Instance(); g && app_.launched()) {
    s.height = g->ft;
    if (const Item* item = g->CarriedItem()) s.gainPerLift = PanelHome::ShownGainPerLift(*item);
  }
  s.taps = taps_;
  s.adsWatched = ads_;
  s.interstitials = interstitials_;
  s.duelsWon = won_;
  s.duelsLost = lost_;
  s.launches = launches_;
  return s;
}

void SimGame::Record() {
  timeline_.push_back(Read());
  nextSample_ = t_ + options_.sampleSeconds;
}

void SimGame::Watch() {
  // The per-launch count starts again at 0 with every launch.
  const int intern = GameSave::SessionInternCount();
  // For example, a last count of 3 followed by 1 means a new launch: the base drops to 0 and one
  // interstitial is added.
  if (intern < lastInternCount_) lastInternCount_ = 0;
  interstitials_ += intern - lastInternCount_;
  lastInternCount_ = intern;

  const int best = GameSave::GetMaxItemCarry();
  bool changed = false;
  // A jump from 4 to 6 stamps both 5 and 6 with the same time.
  for (int k = lastBest_ + 1; k <= best && k < int(reached_.size()); ++k) {
    reached_[k] = t_;
    changed = true;
  }
  if (best > lastBest_) lastBest_ = best;
  if (changed || t_ >= nextSample_) Record();
  engine::Log::Clear();  // nobody reads the lines; a long run must not keep them
}
