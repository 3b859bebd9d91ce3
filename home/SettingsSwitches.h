#pragma once
// The two settings switches over the audio component's volumes, shared by the settings panels.
// A switch shows on exactly when its volume is above 0; a switch changed by the player writes
// 1 (on) or 0 (off), which the audio component stores in its own form. Showing the volumes
// writes nothing: a stored value of an older form stays as it is until the player changes it.
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace SettingsSwitches {

// Sends a settings panel's two switches to its OnMusicChangeEvent / OnSoundChangeEvent, for as
// long as the panel lives.
template <class Panel>
void Listen(Panel* panel) {
  engine::Ref<Panel> self(panel);
  if (panel->tog_Music)
    panel->tog_Music->AddListener([self](bool on) {
      if (self) self->OnMusicChangeEvent(on);
    });
  if (panel->tog_Sound)
    panel->tog_Sound->AddListener([self](bool on) {
      if (self) self->OnSoundChangeEvent(on);
    });
}

void ShowVolumes(engine::Toggle* music, engine::Toggle* sound);
void SetMusic(bool on);
void SetSound(bool on);
// The developer text: hidden, holding the remote "InterstitialConfig" value (or its default).
void ShowRemoteTest(engine::Text* test);

}  // namespace SettingsSwitches
