#pragma once
// Plays `audioClip` as a one-shot each time its object is enabled.
#include "engine/AudioClip.h"
#include "engine/Component.h"

class PlayOnAwake : public engine::Component {
 public:
  engine::AudioClipPtr audioClip;

 protected:
  void OnEnable() override;
};
