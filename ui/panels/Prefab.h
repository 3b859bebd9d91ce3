#pragma once
// Template objects ("prefabs") for the UI library. A prefab is an object tree built by an
// engine::Template and parked on the scene's shelf: an inactive root, never drawn, hit or woken,
// so nothing in it runs. Copies are built by the same template, so each starts as the prefab
// did. Objects placed in the scene may carry their template too (Place), which lets them be
// copied, but they are not prefabs.
#include <string>

#include "engine/Component.h"
#include "engine/Template.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace ui {

// The template an object was built from.
class PrefabSource : public engine::Component {
 public:
  engine::Template build;
};

class Prefab {
 public:
  static constexpr const char* kShelfName = "(prefabs)";

  // Builds the prefab `name` on the shelf. Null (and an error) when the template builds nothing.
  static engine::Object* Make(engine::Scene& scene, const std::string& name, const engine::Template& build);
  // Builds the template in the scene under `parent`, inactive, remembering the template.
  static engine::Object* Place(engine::Scene& scene, const engine::Template& build, engine::Object* parent);
  // Whether the object is a prefab (on the shelf), not a scene object.
  static bool IsPrefab(const engine::Object* object);
  // Whether a copy can be made of the object (it remembers its template).
  static bool CanCopy(const engine::Object* object);
  // A fresh copy under `parent` (null = scene root), keeping the template's own active flag, so
  // its creation hooks run once it is in an active parent. Null when the object cannot be copied.
  static engine::Object* Instantiate(const engine::Object* original, engine::Object* parent);
  // The shelf of the scene, made when missing.
  static engine::Object* Shelf(engine::Scene& scene);
  // The prefab of that name on the shelf, or null.
  static engine::Object* Find(engine::Scene& scene, const std::string& name);
};

// Moves the object to the last place among its siblings (drawn in front), keeping its local
// placement.
void SetAsLastSibling(engine::Object* object);

}  // namespace ui
