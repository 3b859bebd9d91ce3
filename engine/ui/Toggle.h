#pragma once
// An on/off switch.
#include <functional>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Toggle : public Component {
 public:
  using Changed = std::function<void(bool)>;
  bool interactable = true;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // fires the handlers when it changes
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  void AddListener(Changed c) { onValueChanged_.push_back(std::move(c)); }

 private:
  bool isOn_ = false;
  std::vector<Changed> onValueChanged_;
};

}  // namespace engine
