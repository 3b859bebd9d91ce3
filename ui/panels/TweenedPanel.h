#pragma once
// A stackable panel with a pop effect: it grows from `hiddenScale` to full size when shown and
// shrinks back before it is hidden, over `fxDuration` seconds (game time unless `fxUnscaled`).
// The effect runs only with enableFXTransition, which this panel sets by default; while it runs
// the panel's controls take no presses.
#include <memory>

#include "engine/Tween.h"
#include "ui/panels/PanelController.h"

namespace Utilities::Pattern::UI {

class TweenedPanel : public PanelController {
 public:
  TweenedPanel() { enableFXTransition = true; }

  float fxDuration = 0.2f;
  float hiddenScale = 0.6f;
  bool fxUnscaled = false;
  engine::Ease showEase = engine::Ease::OutBack;
  engine::Ease hideEase = engine::Ease::InQuad;

 protected:
  engine::Routine IE_ShowFX() override;
  engine::Routine IE_HideFX() override;

 private:
  engine::Routine ScaleTo(float from, float to, engine::Ease ease);
  // Counts the effects begun; shared so a waiting effect can read it after the panel is gone.
  std::shared_ptr<int> mFxGeneration = std::make_shared<int>(0);
};

}  // namespace Utilities::Pattern::UI
