#include "ui/widgets/JustButton.h"

#include "engine/Object.h"

namespace Utilities::Components {

const std::shared_ptr<engine::Material>& JustButton::Greyscale() {
  static const std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Greyscale");
  return material;
}

glm::vec2 JustButton::PivotOf(PivotForScale p) {
  switch (p) {
    case PivotForScale::Bot: return {0.5f, 0.0f};
    case PivotForScale::Top: return {0.5f, 1.0f};
    case PivotForScale::TopLeft: return {0.0f, 1.0f};
    case PivotForScale::BotLeft: return {0.0f, 0.0f};
    case PivotForScale::TopRight: return {1.0f, 1.0f};
    case PivotForScale::BotRight: return {1.0f, 0.0f};
    case PivotForScale::Center: break;
  }
  return {0.5f, 0.5f};
}

void JustButton::Awake() {
  SetEnable(mActive);
  engine::Ref<JustButton> self(this);
  AddPressListener([self] {
    if (self) self->OnPress();
  });
  // The engine button's own click list holds only this dispatcher.
  engine::Button::AddListener([self] {
    if (self && self->mActive) self->OnClick();
  });
}

void JustButton::OnClick() {
  engine::Ref<JustButton> self(this);
  const auto listeners = mClickListeners;  // a listener may rewire the button
  for (const auto& l : listeners) {
    if (!self) return;
    if (l) l();
  }
}

void JustButton::OnPress() {
  mWasPressed = true;
  if (mEnabledFX) ApplyPressScale(true);
  if (!mActive) {
    if (mInactionStateAction) mInactionStateAction();
    return;
  }
  if (onPointerDown) onPointerDown();
}

void JustButton::OnRelease() {
  if (mEnabledFX) ApplyPressScale(false);
  if (mActive && onPointerUp) onPointerUp();
}

void JustButton::Update() {
  // The input router clears `pressed` when the pointer is let go, over the button or not.
  if (mWasPressed && !pressed) {
    mWasPressed = false;
    OnRelease();
  }
}

void JustButton::OnEnable() {
  if (mEnabledFX) ApplyPressScale(false);
}

void JustButton::OnDisable() {
  mWasPressed = false;
  pressed = false;
  if (mEnabledFX) ApplyPressScale(false);
}

void JustButton::MovePivot(engine::RectTransform* rt, glm::vec2 pivot) {
  // Keep the rectangle where it is: shift the anchored position by the pivot's move.
  const glm::vec2 scale(transform().localScale);
  rt->anchoredPosition += (pivot - rt->pivot) * rt->sizeDelta * scale;
  rt->pivot = pivot;
}

void JustButton::ApplyPressScale(bool pressedDown) {
  if (pressedDown && (!mPivotApplied || mAppliedPivot != mPivotForFX)) {
    if (auto* rt = object()->GetComponent<engine::RectTransform>()) MovePivot(rt, PivotOf(mPivotForFX));
    mPivotApplied = true;
    mAppliedPivot = mPivotForFX;
  }
  const glm::vec3 s = pressedDown ? mInitialScale * kPressedScale : mInitialScale;
  transform().localScale = s;
  for (auto& r : mRelatedObjects)
    if (engine::RectTransform* rt = r.get()) rt->transform().localScale = s;
}

void JustButton::SetEnable(bool pValue) {
  mActive = pValue;
  interactable = pValue || bool(mInactionStateAction);
  ApplyImage();
}

void JustButton::ApplyImage() {
  engine::Image* img = mImg.get();
  if (!img) return;
  if (mImgSwapEnabled) img->sprite = mActive ? mImgActive : mImgInactive;
  mImgMaterial = mActive ? nullptr : Greyscale();
  // What the greyscale material does to the image, done on its colour (the renderer has no
  // material slot): luminance in every channel, alpha kept.
  if (!mActive && !mImgGreyed) {
    mImgNormalColor = img->color;
    const float y = 0.299f * img->color.r + 0.587f * img->color.g + 0.114f * img->color.b;
    img->color = {y, y, y, img->color.a};
    mImgGreyed = true;
  } else if (mActive && mImgGreyed) {
    img->color = mImgNormalColor;
    mImgGreyed = false;
  }
}

}  // namespace Utilities::Components
