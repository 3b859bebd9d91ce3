/*
 * Keeps a component's hooks in step with its object's active state and its own enabled flag.
 * SyncLive compares the two with the live flag and runs the hooks. SetLive updates that flag and
 * the scene's lists beforehand, and coroutines are handed to the object.
 */
#include "engine/Component.h"

#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine {

Transform& Component::transform() const { return object_->transform; }
Scene* Component::scene() const { return object_->scene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncLive();
}

void Component::SyncLive() {
  if (!Alive() || !object_ || object_->destroyed()) return;
  const bool active = object_->activeInHierarchy();
  if (active && !awoken_) {
    // Set before the hook, so a nested SyncLive during Awake does not wake it again.
    awoken_ = true;
    Awake();
    if (!Alive()) return;
  }
  const bool shouldLive = active && enabled_;
  if (shouldLive == live_) return;
  SetLive(shouldLive);
  if (live_)
    OnEnable();
  else
    OnDisable();
}

void Component::SetLive(bool live) {
  if (live_ == live) return;
  live_ = live;
  if (Scene* s = object_ ? object_->scene() : nullptr) {
    if (live)
      s->Enlist(this);
    else
      s->Discharge(this);
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return object_->StartRoutine(std::move(routine));
}
void Component::StopCoroutine(const RoutineHandle& h) { object_->StopRoutine(h); }
void Component::StopAllCoroutines() { object_->StopAllRoutines(); }

}  // namespace engine
