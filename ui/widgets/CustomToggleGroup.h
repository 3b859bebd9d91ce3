#pragma once
// A group of toggles of which exactly one is on (ToggleGroup), with a highlight rectangle that
// jumps to whichever toggle SetTarget names: the group calls it for the toggle that turns on.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace Utilities::Components {

class ToggleGroup : public engine::Component {
 public:
  bool allowSwitchOff = false;

  // Adds the toggle to the group; turning it on turns the others off.
  void RegisterToggle(engine::Toggle* pToggle);
  engine::Toggle* ActiveToggle() const;
  const std::vector<engine::Ref<engine::Toggle>>& toggles() const { return mToggles; }

 protected:
  virtual void OnToggleOn(engine::Toggle* pToggle) { (void)pToggle; }

 private:
  void Changed(engine::Toggle* pToggle, bool on);
  std::vector<engine::Ref<engine::Toggle>> mToggles;
};

class CustomToggleGroup : public ToggleGroup {
 public:
  engine::Ref<engine::RectTransform> dynamicBackground;  // configured

  // Puts the highlight on the target's anchored position and size, at once (the duration is
  // accepted and not used).
  void SetTarget(engine::RectTransform* pTarget, float pTweenDuration = 0.0f);

 protected:
  void OnToggleOn(engine::Toggle* pToggle) override;
};

}  // namespace Utilities::Components
