#pragma once
// A scene object: a name, an active flag, a transform, components and child objects. Objects
// own their children; the scene owns the roots.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

class Object : public Lifetime {
 public:
  Object(Scene* scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  Transform transform{this};
  bool dontDestroyOnLoad = false;

  Scene* scene() const { return scene_; }
  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Object* GetChild(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  // Move under `parent` (null = scene root). With worldPositionStays the world position,
  // rotation and scale are kept.
  void SetParent(Object* parent, bool worldPositionStays = true);
  bool IsChildOf(const Object* ancestor) const;
  // First descendant with this name, depth-first (inactive ones included).
  Object* FindChild(std::string_view childName) const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    // Asked every frame of the same few objects (a layout's parents, a figure's shapes): the
    // answer is remembered until a component is added (none ever leaves the list).
    const void* key = &kLookupKey<T>;
    for (const Lookup& l : lookups_)
      if (l.key == key) return static_cast<T*>(const_cast<void*>(l.found));
    T* found = nullptr;
    for (auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    Remember(key, found);
    return found;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Routines owned by this object (they end when it is destroyed).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& h);
  void StopAllRoutines();

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> c);
  void SyncSubtree();             // after an activation change
  void RunDestroy();              // hooks and life tokens of the subtree
  std::unique_ptr<Object> DetachChild(Object* child);

  // One per component type asked for: its address names the type.
  template <class T>
  static inline char kLookupKey = 0;
  struct Lookup {
    const void* key;
    const void* found;  // null: none of that type
  };
  void Remember(const void* key, const void* found) const;

  Scene* scene_;
  Object* parent_ = nullptr;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<Object>> children_;
  mutable std::vector<Lookup> lookups_;  // GetComponent's answers since the last Attach
};

}  // namespace engine
