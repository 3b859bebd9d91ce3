#pragma once
// Group settings of a UI subtree: a shared alpha and whether its controls take presses. The
// engine's controls each carry their own interactable flag, so switching the group off turns
// off every control below that is on, and switching it back on restores exactly those.
//
// The alpha is recorded for whoever draws the group; the current renderer does not read it.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace ui {

class CanvasGroup : public engine::Component {
 public:
  float alpha = 1.0f;
  bool blocksRaycasts = true;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);

 private:
  struct Switched {
    engine::Ref<engine::Component> control;
  };
  bool interactable_ = true;
  std::vector<Switched> switched_;
};

}  // namespace ui
