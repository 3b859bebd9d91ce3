#pragma once
// Templates ("prefabs"): functions that build an object tree under a parent. Content registers
// them by name (dumbbell models, character figures, overlay panels) and the game instantiates
// them from configured fields.
#include <functional>
#include <map>
#include <string>

namespace engine {

class Object;
class Scene;

using Template = std::function<Object*(Scene& scene, Object* parent)>;

class Templates {
 public:
  static void Register(const std::string& name, Template t) { Table()[name] = std::move(t); }
  // The template of that name, or an empty one.
  static Template Get(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? Template{} : it->second;
  }
  static bool Has(const std::string& name) { return Table().count(name) != 0; }

 private:
  static std::map<std::string, Template>& Table() {
    static std::map<std::string, Template> t;
    return t;
  }
};

}  // namespace engine
