#pragma once
// The real game scene, headless: memory store, fixed clock, seeded random, fixed 1/60 s step,
// a recording audio device. Tests drive it by widget names through the automation driver.
#include <memory>
#include <string>

#include "app/driver/CommandInterpreter.h"
#include "app/scene/GameApp.h"
#include "core/GameplayManager.h"
#include "engine/RecordingAudioDevice.h"
#include "home/PanelHome.h"

class GameHarness {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  // Keeps the store of a previous harness when `freshStore` is false (a relaunch).
  explicit GameHarness(bool freshStore = true);
  ~GameHarness();

  void Launch();
  // Launch, pick a body, press start: normal play with the first dumbbell.
  void LaunchAndFinishFirstLaunch();
  void Frames(int n);
  void Run(double seconds);
  // A driver command that must succeed; returns its answer.
  std::string Cmd(const std::string& line);
  // A driver command that must fail; returns its error text.
  std::string CmdError(const std::string& line);

  GameplayManager& gm() const;
  PanelHome& home() const;
  engine::RecordingAudioDevice& audio() const { return *audio_; }
  GameApp& app() { return app_; }

 private:
  GameApp app_;
  CommandInterpreter driver_;
  engine::RecordingAudioDevice* audio_ = nullptr;
};
