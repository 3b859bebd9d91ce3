#pragma once
// The word on a switch's track: "ON" beside the knob on the green track, "OFF" on the grey one,
// so a switch reads at a glance, colour or no colour. It follows the switch however its state
// was set (by the player, or shown from a stored value without an event).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class SwitchCaption : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> caption;
  float inset = 52.0f;  // the caption's centre from the track's centre, away from the knob

 protected:
  void LateUpdate() override;

 private:
  int shown_ = -1;  // the state the caption shows; -1 before the first frame
};
