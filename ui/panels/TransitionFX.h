#pragma once
// Placement helpers for a panel's transitions, made with the panel and its resting anchored
// position. Every change is instant: the times and the from/to alphas are accepted for the
// callers' sake and not used.
#include <glm/glm.hpp>

namespace Utilities::Pattern::UI {

class PanelController;

class TransitionFX {
 public:
  TransitionFX(PanelController* pPanel, glm::vec2 pDefaultAnchoredPosition);

  // Back at the resting anchored x.
  void TransitLeftToMid(float pTime);
  // Just beyond the right edge of the root panel: x = rootWidth * 0.5 + width * (1 - pivot.x).
  void TransitMidToRight(float pTime);
  // The panel's canvas-group alpha becomes 1.
  void Fade(float pFrom, float pTo, float pTime);

 private:
  PanelController* mPanel;
  glm::vec2 mDefaultAnchoredPosition;
};

}  // namespace Utilities::Pattern::UI
