#pragma once
// Plays `sound` when the button on the same object is clicked. Without a button it does nothing.
#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
}

class PlaySoundOnClick : public engine::Component {
 public:
  engine::AudioClipPtr sound;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> _button;  // looked up once, on creation
};
