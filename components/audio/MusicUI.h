#pragma once
// Plays the popup sound from a scene object without code: each time the object is enabled, or
// when the button on the same object is clicked.
#include "engine/Component.h"

class MusicUI : public engine::Component {
 public:
  enum class PlayType { OnEnable = 0, OnClick = 1 };
  enum class FX { Button = 0, Popup = 1 };

  PlayType playType = PlayType::OnEnable;
  FX fx = FX::Button;

  // SFX_popup of MusicManager::Instance()->MusicDB as a one-shot for Popup; nothing for Button.
  void PlayFX();

 protected:
  void Awake() override;     // OnClick: hook PlayFX to the button on this object, if any
  void OnEnable() override;  // OnEnable: PlayFX
};
