/*
 * Stops game time when the panel is enabled, gives the earlier scale back on disable or destroy,
 * and passes switch changes on to SettingsSwitches.
 */
#include "home/PanelSettingController.h"

#include "engine/Time.h"
#include "home/SettingsSwitches.h"

void PanelSettingController::Awake() {
  SettingsSwitches::Listen(this);
}

void PanelSettingController::OnEnable() {
  SettingsSwitches::ShowRemoteTest(test.get());
  SettingsSwitches::ShowVolumes(tog_Music.get(), tog_Sound.get());
  // Saving again while already pausing would record 0, and Resume would then leave the game
  // stopped.
  if (!pausing_) {
    scaleBefore_ = engine::Time::timeScale();
    pausing_ = true;
  }
  engine::Time::SetTimeScale(0.0f);
}

void PanelSettingController::OnDisable() { Resume(); }
void PanelSettingController::OnDestroy() { Resume(); }

void PanelSettingController::Resume() {
  // Only what this panel stopped: a panel never shown leaves the time scale alone.
  if (!pausing_) return;
  // Cleared so that OnDestroy after OnDisable restores nothing twice.
  pausing_ = false;
  engine::Time::SetTimeScale(scaleBefore_);
}

void PanelSettingController::OnMusicChangeEvent(bool on) { SettingsSwitches::SetMusic(on); }
void PanelSettingController::OnSoundChangeEvent(bool on) { SettingsSwitches::SetSound(on); }
