/*
 * Runs the handlers in the order they were added, provided the button is interactable and active.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  Ref<Component> self(this);
  auto handlers = onClick_;  // a handler may rewire the button
  for (auto& h : handlers) {
    // An earlier handler may have destroyed the button; the remaining ones are then skipped.
    if (!self) return;
    if (h) h();
  }
}

void Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return;
  auto handlers = onPress_;
  for (auto& h : handlers)
    if (h) h();
}

}  // namespace engine
