/*
 * Routes pointer and keyboard events to UI controls. HitTest finds the topmost element under the
 * point that takes presses, and ControlOf climbs from there to the nearest control. PointerDown
 * remembers that control, and PointerUp clicks or toggles only if the release leads back to it.
 * Typed text goes to the field that the last press focused. Both memories sit in one static record
 * that outlives a scene, until Reset clears it.
 */
#include "engine/ui/UiInput.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

struct RouterState {
  // A Ref, so a control destroyed during the press reads as null on release.
  Ref<Object> pressed;  // the control the current press started on
  Ref<InputField> focused;
};

RouterState& S() {
  static RouterState s;
  return s;
}

bool TakesPresses(const Object& o) {
  // A plain image counts too: it wins the hit and so blocks the controls drawn below it.
  if (auto* img = o.GetComponent<Image>(); img && img->raycastTarget && img->enabled()) return true;
  if (auto* txt = o.GetComponent<Text>(); txt && txt->raycastTarget && txt->enabled()) return true;
  return o.GetComponent<Button>() || o.GetComponent<Toggle>() || o.GetComponent<InputField>();
}

// Depth-first in drawing order: later hits are drawn above earlier ones.
void Collect(Object& o, glm::vec2 canvasPoint, Object** top) {
  // An inactive object hides its whole subtree from presses.
  if (!o.activeSelf()) return;
  if (auto* rt = o.GetComponent<RectTransform>())
    if (TakesPresses(o) && rt->WorldRect().Contains(canvasPoint)) *top = &o;
  // Children are searched even when the point misses the parent, since they may extend beyond its
  // rectangle.
  for (auto& ch : o.children()) Collect(*ch, canvasPoint, top);
}

}  // namespace

Object* UiInput::HitTest(Scene& scene, glm::vec2 screen) {
  const glm::vec2 p = screen / Canvas::ScaleFactor();
  Object* top = nullptr;
  for (auto& root : scene.roots())
    if (root->activeSelf() && root->GetComponent<Canvas>()) Collect(*root, p, &top);
  return top;
}

Object* UiInput::ControlOf(Object* hit) {
  // A press on a label or icon inside a button thus counts as one on the button.
  for (Object* o = hit; o; o = o->parent())
    if (o->GetComponent<Button>() || o->GetComponent<Toggle>() || o->GetComponent<InputField>())
      return o;
  return nullptr;
}

void UiInput::PointerDown(Scene& scene, glm::vec2 screen) {
  Input::PointerPressed(screen);
  Object* control = ControlOf(HitTest(scene, screen));
  S().pressed = control;
  InputField* field = control ? control->GetComponent<InputField>() : nullptr;
  // Submitting first lets the old field's end-edit handlers run before the new control's press
  // handlers. Pressing the focused field again does not submit it.
  if (S().focused && S().focused.get() != field) S().focused->Submit();
  S().focused = nullptr;
  if (!control) return;
  if (field && field->interactable) {
    field->focused = true;
    S().focused = field;
  }
  if (auto* b = control->GetComponent<Button>(); b && b->interactable) {
    b->pressed = true;
    b->Press();
  }
}

void UiInput::PointerMove(Scene&, glm::vec2 screen) { Input::PointerMoved(screen); }

void UiInput::PointerUp(Scene& scene, glm::vec2 screen) {
  Input::PointerReleased(screen);
  Object* started = S().pressed.get();
  // Cleared before any handler runs, so the press is already over for code called from here.
  S().pressed = nullptr;
  if (!started) return;
  Button* b = started->GetComponent<Button>();
  // Done before the release test, so the button also stops looking pressed when the pointer slid
  // off it.
  if (b) b->pressed = false;
  if (ControlOf(HitTest(scene, screen)) != started) return;  // released elsewhere: no click
  if (b) b->Click();
  if (auto* t = started->GetComponent<Toggle>(); t && t->interactable && t->isActiveAndEnabled())
    t->SetIsOn(!t->isOn());
}

void UiInput::TypeText(const std::string& utf8) {
  // A focused field that is hidden or disabled ignores typing but keeps the focus.
  if (InputField* f = S().focused.get(); f && f->isActiveAndEnabled()) f->TypeText(utf8);
}

void UiInput::Backspace() {
  if (InputField* f = S().focused.get(); f && f->isActiveAndEnabled()) f->Backspace();
}

void UiInput::Enter() {
  // Unlike typing, this also submits a field that has become inactive.
  if (InputField* f = S().focused.get()) f->Submit();
  S().focused = nullptr;
}

InputField* UiInput::Focused() { return S().focused.get(); }
void UiInput::Reset() { S() = RouterState{}; }

}  // namespace engine
