/*
 * Listens to each registered toggle and routes its changes through Changed, which turns the others
 * off before OnToggleOn moves the highlight.
 */
#include "ui/widgets/CustomToggleGroup.h"

#include "engine/Object.h"

namespace Utilities::Components {

void ToggleGroup::RegisterToggle(engine::Toggle* pToggle) {
  if (!pToggle) return;
  // A second registration would add a second listener.
  for (auto& t : mToggles)
    if (t.get() == pToggle) return;
  mToggles.emplace_back(pToggle);
  engine::Ref<ToggleGroup> self(this);
  engine::Ref<engine::Toggle> toggle(pToggle);
  // References are captured instead of raw pointers, so a call after either object is gone does
  // nothing.
  pToggle->AddListener([self, toggle](bool on) {
    if (self && toggle) self->Changed(toggle.get(), on);
  });
  // A toggle that is already on sends no change, so it is applied here: registering B while A and
  // B are on turns A off.
  if (pToggle->isOn()) Changed(pToggle, true);
}

engine::Toggle* ToggleGroup::ActiveToggle() const {
  for (auto& t : mToggles)
    if (t && t->isOn()) return t.get();
  return nullptr;
}

void ToggleGroup::Changed(engine::Toggle* pToggle, bool on) {
  if (on) {
    for (auto& t : mToggles)
      if (t && t.get() != pToggle && t->isOn()) t->SetIsOn(false);
    OnToggleOn(pToggle);
    return;
  }
  // The last one on stays on unless the group may be all off.
  if (!allowSwitchOff && !ActiveToggle()) pToggle->SetIsOn(true);
}

void CustomToggleGroup::SetTarget(engine::RectTransform* pTarget, float) {
  engine::RectTransform* bg = dynamicBackground.get();
  if (!bg || !pTarget) return;
  bg->anchoredPosition = pTarget->anchoredPosition;
  bg->sizeDelta = pTarget->sizeDelta;
}

void CustomToggleGroup::OnToggleOn(engine::Toggle* pToggle) {
  SetTarget(pToggle->object()->GetComponent<engine::RectTransform>());
}

}  // namespace Utilities::Components
