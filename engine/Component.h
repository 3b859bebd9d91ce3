#pragma once
// Behaviour attached to a scene object, with the engine's life-cycle hooks:
// Awake (first time the object is active), OnEnable/OnDisable (each activation change),
// Start (before its first Update), Update, LateUpdate, OnDestroy.
#include <cstddef>
#include <cstdint>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Object;
class Transform;
class Scene;

class Component : public Lifetime {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object* object() const { return object_; }
  Transform& transform() const;
  Scene* scene() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in the hierarchy and enabled: receives updates.
  bool isActiveAndEnabled() const { return live_; }

  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& h);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty defaults note that the component has none of its own, so the scene stops
  // calling them (an override must not call these).
  virtual void Update() { ownsUpdate_ = false; }
  virtual void LateUpdate() { ownsLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class Scene;
  void SyncLive();  // runs Awake / OnEnable / OnDisable as the active state requires
  void SetLive(bool live);  // the flag and the scene's per-frame lists, before any hook runs
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  // Until the default Update / LateUpdate has run once, a component is taken to have its own.
  bool ownsUpdate_ = true;
  bool ownsLateUpdate_ = true;
  std::size_t sceneIndex_ = 0;  // position in the scene's creation-order list
  uint64_t order_ = 0;          // creation order, never reused
};

}  // namespace engine
