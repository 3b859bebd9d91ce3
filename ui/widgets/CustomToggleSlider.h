#pragma once
// A two-state toggle with a sliding knob: whenever it is enabled or its value changes, the knob
// moves to the on or off position (at once), and optionally the on/off contents switch and the
// knob takes the on/off colour. It listens to its value only while enabled.
//
// The renderer draws every toggle as a pill; give the slider an opaque background child over its
// whole rectangle and the knob as a child above it.
#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Utilities::Components {

class CustomToggleSlider : public engine::Toggle {
 public:
  // Configured.
  engine::Ref<engine::Text> txtLabel;
  engine::Ref<engine::RectTransform> toggleTransform;  // the knob
  glm::vec2 onPosition{40.0f, 0.0f}, offPosition{-40.0f, 0.0f};
  bool enableOnOffContent = false;
  engine::Ref<engine::Object> onObject, offObject;
  bool enableOnOffColor = false;
  glm::vec4 onColor{0.3f, 0.85f, 0.42f, 1.0f}, offColor{0.78f, 0.8f, 0.85f, 1.0f};

  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool mListening = false;
};

}  // namespace Utilities::Components
