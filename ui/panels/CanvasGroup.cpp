/*
 * Switches the controls of a subtree off and on as a group by gathering them depth first and
 * remembering the ones it turned off. Restoring reads only that list, not the tree, so controls
 * added meanwhile are left alone.
 */
#include "ui/panels/CanvasGroup.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace ui {
namespace {

bool* InteractableFlag(engine::Component* c) {
  if (auto* b = dynamic_cast<engine::Button*>(c)) return &b->interactable;
  if (auto* t = dynamic_cast<engine::Toggle*>(c)) return &t->interactable;
  if (auto* f = dynamic_cast<engine::InputField*>(c)) return &f->interactable;
  return nullptr;
}

void Collect(engine::Object& o, std::vector<engine::Component*>& out) {
  for (auto& c : o.components())
    if (InteractableFlag(c.get())) out.push_back(c.get());
  for (auto& child : o.children()) Collect(*child, out);
}

}  // namespace

void CanvasGroup::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  if (!value) {
    std::vector<engine::Component*> controls;
    Collect(*object(), controls);
    for (engine::Component* c : controls) {
      bool* flag = InteractableFlag(c);
      if (!*flag) continue;  // already off: not ours to turn back on
      *flag = false;
      switched_.push_back({engine::Ref<engine::Component>(c)});
    }
    return;
  }
  // Controls destroyed meanwhile are skipped; the flag pointer cannot be null, because Collect
  // lists only components that have one.
  for (Switched& s : switched_)
    if (engine::Component* c = s.control.get()) *InteractableFlag(c) = true;
  switched_.clear();
}

}  // namespace ui
