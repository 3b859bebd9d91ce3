#pragma once
// An animation controller's float parameters ("Victory" on the character previews).
#include <map>
#include <string>

#include "engine/Component.h"

namespace engine {

class Animator : public Component {
 public:
  void SetFloat(const std::string& name, float value) { params_[name] = value; }
  float GetFloat(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.0f : it->second;
  }

 private:
  std::map<std::string, float> params_;
};

}  // namespace engine
