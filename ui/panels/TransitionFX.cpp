/*
 * Moves a panel between its resting x and a spot off to the right, and resets its alpha, doing
 * nothing when there is no panel.
 */
#include "ui/panels/TransitionFX.h"

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/panels/PanelController.h"

namespace Utilities::Pattern::UI {

TransitionFX::TransitionFX(PanelController* pPanel, glm::vec2 pDefaultAnchoredPosition)
    : mPanel(pPanel), mDefaultAnchoredPosition(pDefaultAnchoredPosition) {}

void TransitionFX::TransitLeftToMid(float) {
  if (!mPanel) return;
  if (auto* rt = mPanel->object()->GetComponent<engine::RectTransform>())
    rt->anchoredPosition.x = mDefaultAnchoredPosition.x;
}

void TransitionFX::TransitMidToRight(float) {
  if (!mPanel) return;
  auto* rt = mPanel->object()->GetComponent<engine::RectTransform>();
  if (!rt) return;
  float rootWidth = 0;
  if (auto* rootRect = mPanel->GetRootPanel()->object()->GetComponent<engine::RectTransform>())
    rootWidth = rootRect->WorldFrame().size.x;
  const float width = rt->WorldFrame().size.x;
  // With a root 1920 wide and a panel 400 wide at pivot 0.5, x is 960 + 200 = 1160. The panel's
  // left edge is then at 960, the root's right edge if the anchor is at its centre.
  rt->anchoredPosition.x = rootWidth * 0.5f + width * (1.0f - rt->pivot.x);
}

void TransitionFX::Fade(float, float, float) {
  if (mPanel) mPanel->CanvasGroup()->alpha = 1.0f;
}

}  // namespace Utilities::Pattern::UI
