#pragma once
// The audio mixer asset: a set of exposed float parameters that game code may write by name
// ("Master" is the one the game uses). What each parameter drives is mixer data; the game only
// writes and reads the numbers.
#include <map>
#include <string>
#include <utility>
#include <vector>

class AudioMixer {
 public:
  explicit AudioMixer(std::vector<std::string> exposed = {"Master"}) {
    for (auto& name : exposed) params_.emplace(std::move(name), 0.0f);
  }

  // False (and nothing changes) when `name` is not an exposed parameter.
  bool SetFloat(const std::string& name, float value) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    it->second = value;
    return true;
  }
  // False when `name` is not an exposed parameter; `value` is then left as it was.
  bool GetFloat(const std::string& name, float& value) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    value = it->second;
    return true;
  }

 private:
  std::map<std::string, float> params_;
};
