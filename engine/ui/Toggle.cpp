/*
 * Stores the new state before notifying a copy of the listeners, and only on a real change.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  auto handlers = onValueChanged_;
  for (auto& h : handlers)
    if (h) h(isOn_);
}

}  // namespace engine
