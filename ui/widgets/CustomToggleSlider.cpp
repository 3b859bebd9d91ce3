#include "ui/widgets/CustomToggleSlider.h"

#include "engine/ui/Image.h"

namespace Utilities::Components {

void CustomToggleSlider::Awake() {
  // The engine's toggle cannot drop a listener: one is added for good and only acts while the
  // slider is enabled.
  engine::Ref<CustomToggleSlider> self(this);
  AddListener([self](bool) {
    if (self && self->mListening) self->Refresh();
  });
}

void CustomToggleSlider::OnEnable() {
  mListening = true;
  Refresh();
}

void CustomToggleSlider::OnDisable() { mListening = false; }

void CustomToggleSlider::Refresh() {
  const bool on = isOn();
  if (enableOnOffContent) {
    if (engine::Object* o = onObject.get()) o->SetActive(on);
    if (engine::Object* o = offObject.get()) o->SetActive(!on);
  }
  if (engine::RectTransform* knob = toggleTransform.get()) {
    knob->anchoredPosition = on ? onPosition : offPosition;
    if (enableOnOffColor)
      if (auto* img = knob->object()->GetComponent<engine::Image>()) img->color = on ? onColor : offColor;
  }
}

}  // namespace Utilities::Components
