#pragma once
// The game scene: root objects, the per-frame order and the scene-wide services (routines,
// tweens, the sky material, the main camera).
//
// One frame (Step): components' Update in creation order -> tweens -> routines resume ->
// LateUpdate -> late hooks (shared runner, ad dispatcher) -> end-of-frame routines -> objects
// destroyed this frame are freed.
//
// A frame visits only live components (active in the hierarchy and enabled) that still have
// something to do: a Start to run, or an Update / LateUpdate of their own. Most of a scene is
// inactive screens and widgets without per-frame work, and those cost nothing per frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene game code reaches through Singleton<T> and Camera::main().
  static Scene* Current();
  static void SetCurrent(Scene* scene);

  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Ends the object and its subtree now (hooks run, Refs go null, routines stop); the memory
  // is freed at the end of the frame.
  void Destroy(Object* object);
  void DestroyComponent(Component* component);

  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  // First object with this name, depth-first over the roots (inactive ones included).
  Object* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (c && (includeInactive || c->object()->activeInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && (includeInactive || c->object()->activeInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

  // Advance one frame of `unscaledDelta` real seconds.
  // `maxScaledDelta` caps how far scaled time moves in this frame (see Time::BeginFrame).
  void Step(float unscaledDelta, float maxScaledDelta = 1e30f);
  // Called after LateUpdate, in the order added (the shared runner, the ad dispatcher).
  void AddLateHook(std::function<void()> hook);

  RoutineRunner& routines() { return routines_; }
  Tweens& tweens() { return tweens_; }
  std::shared_ptr<Material> skyMaterial = std::make_shared<Material>("Sky");

  // App life cycle, forwarded to components that listen (pause, resume, quit).
  void AddLifecycleListener(Component* owner, std::function<void(const char*)> listener);
  void NotifyLifecycle(const char* what);  // "pause", "resume", "quit"

 private:
  friend class Object;
  friend class Component;
  void Register(Component* c) {
    c->sceneIndex_ = components_.size();
    c->order_ = nextOrder_++;
    components_.push_back(c);
  }
  void Unregister(Component* c);
  void Bury(std::unique_ptr<Object> o) { graveyard_.push_back(std::move(o)); }
  // A component became live / stopped being live.
  void Enlist(Component* c);
  void Discharge(Component* c);
  void Discharge(Component* c, std::vector<Component*>* list);
  // Where `c` is, or would go, in a list ordered by creation.
  static std::vector<Component*>::iterator Slot(std::vector<Component*>& list, const Component* c);
  // Calls `visit` on each component of `list` made before `limit`, in creation order, while the
  // calls add and remove components: one added after the current one is reached in this pass.
  template <class Visit>
  void Walk(std::vector<Component*>& list, uint64_t limit, Visit visit);

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  std::size_t unregistered_ = 0;        // nulls in components_ until the end of the frame
  uint64_t nextOrder_ = 0;
  // Live components by creation order: those with a Start to run or an Update of their own,
  // and those with a LateUpdate of their own.
  std::vector<Component*> updating_;
  std::vector<Component*> lateUpdating_;
  uint64_t listChanges_ = 0;  // bumped by every change to the two lists above
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::deque<std::function<void()>> lateHooks_;  // a deque: a hook may add hooks while it runs
  struct LifecycleListener {
    Ref<Component> owner;
    std::function<void(const char*)> fn;
  };
  std::vector<LifecycleListener> lifecycle_;
  RoutineRunner routines_;
  Tweens tweens_;
  bool tearingDown_ = false;
};

}  // namespace engine
