/*
 * Sets up global engine state for one headless game, steps it frame by frame and passes it driver
 * commands whose success or failure is itself a test expectation. The constructor prepares the
 * store, clock, random seed and audio before Launch starts the app. That state is global, so two
 * harnesses alive at once would share it.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

#include "engine/AudioSource.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Time.h"

GameHarness::GameHarness(bool freshStore) : driver_(app_, {}) {
  testenv::ResetEngine(freshStore);
  engine::Random::Seed(42);
  int64_t local = 0;
  engine::Clock::ParseLocal("2026-06-01T10:00:00", &local);
  engine::Clock::SetFixed(local, 0);
  auto device = std::make_unique<engine::RecordingAudioDevice>();
  audio_ = device.get();
  engine::Audio::Use(std::move(device));
  engine::AudioSource::TakePlayed();  // the clips an earlier game played are not this one's
  driver_.SetStep(kStep);
}

GameHarness::~GameHarness() {
  // Quit runs while the store and audio device are still installed. RestoreEngine leaves the store
  // in place, which is what a later harness with freshStore false relies on.
  app_.Quit();
  engine::Audio::Use(nullptr);
  testenv::RestoreEngine();
}

void GameHarness::Launch() {
  std::string error;
  ASSERT_TRUE(app_.Launch(&error)) << error;
  Frames(1);
}

void GameHarness::LaunchAndFinishFirstLaunch() {
  Launch();
  Cmd("click Gender1");
  Cmd("click StartGameBtn");
  Frames(1);
}

void GameHarness::Frames(int n) {
  for (int i = 0; i < n; ++i) app_.Frame(kStep);
}

// Adding 0.5 rounds to the nearest frame: 1 s divided by the float step is just under 60, which
// would truncate to 59.
void GameHarness::Run(double seconds) { Frames(int(seconds / kStep + 0.5)); }

std::string GameHarness::Cmd(const std::string& line) {
  bool failed = false;
  std::string answer = driver_.Execute(line, &failed);
  EXPECT_FALSE(failed) << line << " -> " << answer;
  return answer;
}

std::string GameHarness::CmdError(const std::string& line) {
  bool failed = false;
  std::string answer = driver_.Execute(line, &failed);
  EXPECT_TRUE(failed) << line << " unexpectedly succeeded";
  return answer;
}

GameplayManager& GameHarness::gm() const { return *GameplayManager::Instance(); }
PanelHome& GameHarness::home() const { return *PanelHome::Instance(); }
