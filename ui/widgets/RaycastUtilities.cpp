/*
 * Tells whether a screen point lies on the UI, or on a button in it, by a depth-first walk from
 * the scene's root canvases. The queries without arguments pass the current scene and pointer
 * position to those that take them. Both questions share one walk that fills two flags, which are
 * only ever raised, so visiting order does not matter.
 */
#include "ui/widgets/RaycastUtilities.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

// An image or text counts only while enabled and a raycast target; a control counts by its
// presence alone.
bool TakesPresses(const engine::Object& o) {
  if (auto* img = o.GetComponent<engine::Image>(); img && img->raycastTarget && img->enabled()) return true;
  if (auto* txt = o.GetComponent<engine::Text>(); txt && txt->raycastTarget && txt->enabled()) return true;
  return o.GetComponent<engine::Button>() || o.GetComponent<engine::Toggle>() || o.GetComponent<engine::InputField>();
}

// Any hit below `o` (drawn or not, each shown element that takes presses), and whether one of
// them is a button.
void Walk(const engine::Object& o, glm::vec2 p, bool* hit, bool* button) {
  if (!o.activeSelf()) return;
  if (auto* rt = o.GetComponent<engine::RectTransform>(); rt && TakesPresses(o) && rt->WorldRect().Contains(p)) {
    *hit = true;
    if (o.GetComponent<engine::Button>()) *button = true;
  }
  // Children are tested even when this object's rect misses the point, since they may lie outside
  // it.
  for (auto& child : o.children()) Walk(*child, p, hit, button);
}

void Cast(engine::Scene& scene, glm::vec2 screen, bool* hit, bool* button) {
  // Pixels become canvas units: at a scale factor of 2, (400, 300) becomes (200, 150).
  const glm::vec2 p = screen / engine::Canvas::ScaleFactor();
  for (auto& root : scene.roots())
    if (root->activeSelf() && root->GetComponent<engine::Canvas>()) Walk(*root, p, hit, button);
}

}  // namespace

bool RaycastUtilities::IsPointerOverUIElement(engine::Scene& scene, glm::vec2 screen) {
  bool hit = false, button = false;
  Cast(scene, screen, &hit, &button);
  return hit;
}

bool RaycastUtilities::IsPointerOverUIButtonElement(engine::Scene& scene, glm::vec2 screen) {
  bool hit = false, button = false;
  Cast(scene, screen, &hit, &button);
  return button;
}

bool RaycastUtilities::IsPointerOverUIElement() {
  engine::Scene* s = engine::Scene::Current();
  return s && IsPointerOverUIElement(*s, engine::Input::pointerPosition());
}

bool RaycastUtilities::IsPointerOverUIButtonElement() {
  engine::Scene* s = engine::Scene::Current();
  return s && IsPointerOverUIButtonElement(*s, engine::Input::pointerPosition());
}
