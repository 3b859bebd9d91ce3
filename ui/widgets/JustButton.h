#pragma once
// A button with press feedback. A press on an active button runs the ordinary press and
// onPointerDown, its release onPointerUp, its click the click listeners; a press on an inactive
// button runs mInactionStateAction instead (an inactive button keeps taking presses only when
// that action is set). With mEnabledFX every press shrinks the button and its related elements
// to 95 % about the pivot mPivotForFX names; release, enabling or disabling restores the size.
// An inactive button's image is drawn with the shared greyscale material.
//
// Click listeners go through AddListener on this class (it hides the engine button's own), so
// an inactive button never answers a click.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Utilities::Components {

enum class PivotForScale { Bot = 0, Top = 1, TopLeft = 2, BotLeft = 3, TopRight = 4, BotRight = 5, Center = 6 };

class JustButton : public engine::Button {
 public:
  using Action = std::function<void()>;

  // Configured.
  PivotForScale mPivotForFX = PivotForScale::Center;
  bool mEnabledFX = true;
  engine::Ref<engine::Image> mImg;
  std::vector<engine::Ref<engine::RectTransform>> mRelatedObjects;
  glm::vec3 mInitialScale{1.0f};
  bool mImgSwapEnabled = false;
  std::string mImgActive, mImgInactive;
  Action mInactionStateAction;
  Action onPointerDown, onPointerUp;
  bool mActive = true;  // configured start state; SetEnable changes it

  static constexpr float kPressedScale = 0.95f;

  virtual void SetEnable(bool pValue);
  // The material the image is drawn with: null (normal) or the shared greyscale one.
  const std::shared_ptr<engine::Material>& imageMaterial() const { return mImgMaterial; }
  // The one greyscale material, loaded on first need.
  static const std::shared_ptr<engine::Material>& Greyscale();
  static glm::vec2 PivotOf(PivotForScale p);

  void AddListener(Action a) { mClickListeners.push_back(std::move(a)); }
  void RemoveAllListeners() { mClickListeners.clear(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Runs on a click of an active button.
  virtual void OnClick();

 private:
  void OnPress();
  void OnRelease();
  void ApplyPressScale(bool pressedDown);
  void MovePivot(engine::RectTransform* rt, glm::vec2 pivot);
  void ApplyImage();

  bool mWasPressed = false;
  bool mPivotApplied = false;
  PivotForScale mAppliedPivot = PivotForScale::Center;
  std::vector<Action> mClickListeners;
  std::shared_ptr<engine::Material> mImgMaterial;
  glm::vec4 mImgNormalColor{1.0f};
  bool mImgGreyed = false;
};

}  // namespace Utilities::Components
