/*
 * Adds a listener list and label colouring to the base button. Clicks and enabling run the base
 * class first, then the additions here.
 */
#include "ui/widgets/SimpleTMPButton.h"

#include "engine/Object.h"

namespace Utilities::Components {

void SimpleTMPButton::SetUpEvent(std::function<void()> action) {
  ClickEvent.RemoveAllListeners();
  ClickEvent.AddListener(std::move(action));
}

engine::Text* SimpleTMPButton::labelTMP() {
  if (!mLabelTMP) mLabelTMP = object()->GetComponentInChildren<engine::Text>(true);
  return mLabelTMP.get();
}

void SimpleTMPButton::SetEnable(bool pValue) {
  JustButton::SetEnable(pValue);
  if (!mFontColorSwap) return;
  if (engine::Text* t = labelTMP()) t->color = pValue ? mFontColorActive : mFontColorInactive;
}

void SimpleTMPButton::OnClick() {
  // The base click may destroy this button, so the reference is checked before ClickEvent is
  // touched.
  engine::Ref<SimpleTMPButton> self(this);
  JustButton::OnClick();
  if (self) ClickEvent.Invoke();
}

engine::Text* SimpleButton::label() {
  // The lookup is repeated only while no label is held.
  if (!mLabel) mLabel = object()->GetComponentInChildren<engine::Text>(true);
  return mLabel.get();
}

}  // namespace Utilities::Components
