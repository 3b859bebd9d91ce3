#include "app/scene/SwitchCaption.h"

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

void SwitchCaption::LateUpdate() {
  if (!toggle || !caption) return;
  const int on = toggle->isOn() ? 1 : 0;
  if (on == shown_) return;
  shown_ = on;
  caption->text = on ? "ON" : "OFF";
  caption->color = on ? glm::vec4(1.0f) : glm::vec4(0.36f, 0.38f, 0.48f, 1.0f);
  // The knob sits right when on: the word goes to the free side.
  if (auto* rt = caption->object()->GetComponent<engine::RectTransform>())
    rt->anchoredPosition.x = on ? -inset : inset;
}
