#pragma once
// A settings panel that pauses the game while it is shown: the music and sound switches over
// the audio component's stored volumes (as ConfigPanel has them, without its log lines), and
// game time stopped (boost countdowns, delayed reveals, the lift gauge, the duel countdown).
// Hidden or destroyed, it gives back the time scale it found. A switch left unset is skipped,
// so the panel can sit on a popup whose switches another component already serves.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class PanelSettingController : public engine::Component {
 public:
  engine::Ref<engine::Toggle> tog_Music, tog_Sound;
  engine::Ref<engine::Text> test;

  void OnMusicChangeEvent(bool on);
  void OnSoundChangeEvent(bool on);

  bool pausing() const { return pausing_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Resume();

  bool pausing_ = false;
  float scaleBefore_ = 1.0f;
};
