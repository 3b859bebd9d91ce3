#pragma once
// A pressable control. onClick fires when a press is released over the button; onPress fires
// at the moment of pressing (the play area lifts on press, not release).
#include <functional>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Button : public Component {
 public:
  using Action = std::function<void()>;
  bool interactable = true;
  bool pressed = false;  // held down right now (drawn darker and slightly smaller)

  void AddListener(Action a) { onClick_.push_back(std::move(a)); }
  void AddPressListener(Action a) { onPress_.push_back(std::move(a)); }
  void RemoveAllListeners() { onClick_.clear(); }
  std::size_t listenerCount() const { return onClick_.size(); }

  // Fire the click handlers (the input router and the automation driver call this).
  void Click();
  void Press();

 private:
  std::vector<Action> onClick_;
  std::vector<Action> onPress_;
};

}  // namespace engine
