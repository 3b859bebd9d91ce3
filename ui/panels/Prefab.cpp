#include "ui/panels/Prefab.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace ui {
namespace {

// Builds under the (inactive) shelf so no hook runs before the template has configured the
// tree, the way a scene file delivers configured objects.
engine::Object* BuildOnShelf(engine::Scene& scene, const engine::Template& build) {
  if (!build) return nullptr;
  engine::Object* shelf = Prefab::Shelf(scene);
  engine::Object* made = build(scene, shelf);
  if (made && made->parent() != shelf) made->SetParent(shelf, false);
  return made;
}

}  // namespace

engine::Object* Prefab::Shelf(engine::Scene& scene) {
  for (auto& root : scene.roots())
    if (root->name == kShelfName && !root->destroyed()) return root.get();
  engine::Object* shelf = scene.CreateObject(kShelfName);
  shelf->SetActive(false);
  return shelf;
}

engine::Object* Prefab::Find(engine::Scene& scene, const std::string& name) {
  engine::Object* shelf = Shelf(scene);
  for (auto& child : shelf->children())
    if (child->name == name && child->GetComponent<PrefabSource>()) return child.get();
  return nullptr;
}

engine::Object* Prefab::Make(engine::Scene& scene, const std::string& name, const engine::Template& build) {
  engine::Object* made = BuildOnShelf(scene, build);
  if (!made) {
    engine::Log::Error("Prefab '" + name + "': the template built nothing");
    return nullptr;
  }
  made->name = name;
  made->AddComponent<PrefabSource>()->build = build;
  return made;
}

engine::Object* Prefab::Place(engine::Scene& scene, const engine::Template& build, engine::Object* parent) {
  engine::Object* made = BuildOnShelf(scene, build);
  if (!made) {
    engine::Log::Error("Prefab: the template built nothing to place");
    return nullptr;
  }
  made->AddComponent<PrefabSource>()->build = build;
  made->SetActive(false);
  made->SetParent(parent, false);
  return made;
}

bool Prefab::IsPrefab(const engine::Object* object) {
  if (!object || !object->GetComponent<PrefabSource>()) return false;
  const engine::Object* p = object->parent();
  return p && !p->parent() && p->name == kShelfName;
}

bool Prefab::CanCopy(const engine::Object* object) {
  const PrefabSource* source = object ? object->GetComponent<PrefabSource>() : nullptr;
  return source && source->build;
}

engine::Object* Prefab::Instantiate(const engine::Object* original, engine::Object* parent) {
  if (!CanCopy(original)) {
    engine::Log::Error("Prefab: '" + (original ? original->name : std::string("(none)")) +
                       "' has no template to copy from");
    return nullptr;
  }
  const PrefabSource* source = original->GetComponent<PrefabSource>();
  engine::Object* copy = BuildOnShelf(*original->scene(), source->build);
  if (!copy) return nullptr;
  copy->name = original->name + "(Clone)";
  copy->AddComponent<PrefabSource>()->build = source->build;
  copy->SetActive(original->activeSelf());
  copy->SetParent(parent, false);
  return copy;
}

void SetAsLastSibling(engine::Object* object) {
  if (!object || object->destroyed()) return;
  engine::Scene& scene = *object->scene();
  engine::Object* parent = object->parent();
  const std::size_t n = parent ? parent->childCount() : scene.roots().size();
  const engine::Object* last = parent ? parent->GetChild(n - 1) : scene.roots().back().get();
  if (last == object) return;
  // Re-attaching puts it at the end. The stop on the way must see it in the same active state,
  // so no enable or disable hook runs: a shown object passes through an active root, a hidden one
  // through the (inactive) shelf.
  const bool shown = object->activeInHierarchy();
  engine::Object* via = shown ? nullptr : Prefab::Shelf(scene);
  engine::Object* temporary = nullptr;
  if (via == parent) {  // already at that stop: use a temporary one of the same state
    temporary = scene.CreateObject("(reorder)");
    if (!shown) temporary->SetActive(false);
    via = temporary;
  }
  object->SetParent(via, false);
  object->SetParent(parent, false);
  if (temporary) scene.Destroy(temporary);
}

}  // namespace ui
