/*
 * Stores float values by property name; SetFloat adds or overwrites, and reading an absent name
 * yields the caller's default without adding it.
 */
#pragma once
// A material's named float properties (the sky's "_Exposure", glow colours, ...).
#include <map>
#include <string>

namespace engine {

class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property, float def = 0.0f) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? def : it->second;
  }
  // Tells a stored value apart from GetFloat's default when the two are equal.
  bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }

 private:
  std::string name_;
  std::map<std::string, float> floats_;
};

}  // namespace engine
