/*
 * Owns a scene's objects and drives them through a frame. Components enter updating_ or
 * lateUpdating_ through Enlist when they become live and leave through Discharge; Step walks those
 * lists by creation number while callbacks are free to change them. Destroying an object has two
 * stages: hooks run at once, but its memory waits in the graveyard until the end of a Step, so
 * pointers still in use during the frame stay valid.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Time.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
}

Scene::Scene() {
  if (!g_current) g_current = this;
}

Scene::~Scene() {
  tearingDown_ = true;
  // Hooks run while everything still exists; then routines go before the objects they use.
  for (auto& r : roots_) r->RunDestroy();
  routines_.Clear();
  roots_.clear();
  graveyard_.clear();
  if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::SetCurrent(Scene* scene) { g_current = scene; }

Object* Scene::CreateObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(this, std::move(name));
  Object* raw = o.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(o));
  } else {
    roots_.push_back(std::move(o));
  }
  return raw;
}

// RunDestroy comes first, while the object still hangs in the tree. Null or an already destroyed
// object is a no-op.
void Scene::Destroy(Object* object) {
  if (!object || object->destroyed_) return;
  object->RunDestroy();
  std::unique_ptr<Object> owned;
  if (object->parent_) {
    owned = object->parent_->DetachChild(object);
  } else {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [object](const std::unique_ptr<Object>& p) { return p.get() == object; });
    if (it != roots_.end()) {
      owned = std::move(*it);
      roots_.erase(it);
    }
  }
  if (owned) Bury(std::move(owned));
}

// EndLife comes last, after the hooks. A component that was not live gets no OnDisable, and one
// that was not awoken gets no OnDestroy.
void Scene::DestroyComponent(Component* component) {
  if (!component || !component->Alive()) return;
  if (component->live_) {
    component->SetLive(false);
    component->OnDisable();
  }
  if (component->awoken_) component->OnDestroy();
  Unregister(component);
  component->EndLife();
}

// Leaves a null in the slot instead of erasing it, so the sceneIndex_ of later components stays
// right until Step compacts the list.
void Scene::Unregister(Component* c) {
  if (c->sceneIndex_ < components_.size() && components_[c->sceneIndex_] == c) {
    components_[c->sceneIndex_] = nullptr;
    ++unregistered_;
  }
}

std::vector<Component*>::iterator Scene::Slot(std::vector<Component*>& list, const Component* c) {
  return std::lower_bound(list.begin(), list.end(), c->order_,
                          [](const Component* x, uint64_t o) { return x->order_ < o; });
}

void Scene::Enlist(Component* c) {
  auto add = [&](std::vector<Component*>& list) {
    // Usually the newest component: it goes at the end.
    if (list.empty() || list.back()->order_ < c->order_) {
      list.push_back(c);
    } else {
      auto it = Slot(list, c);
      if (it != list.end() && *it == c) return;
      list.insert(it, c);
    }
    ++listChanges_;
  };
  // A component without an Update of its own still goes in until its Start has run; Step
  // discharges it after that.
  if (!c->started_ || c->ownsUpdate_) add(updating_);
  if (c->ownsLateUpdate_) add(lateUpdating_);
}

void Scene::Discharge(Component* c) {
  Discharge(c, &updating_);
  Discharge(c, &lateUpdating_);
}

void Scene::Discharge(Component* c, std::vector<Component*>* list) {
  auto it = Slot(*list, c);
  if (it == list->end() || *it != c) return;
  list->erase(it);
  ++listChanges_;
}

// After a change the index may be stale, so the place is found again by order number. In a list of
// 3, 5, 8, if the visit to 5 removes 3 and 5, the first order above 5 is 8, now at index 0; ++i
// would have skipped it.
template <class Visit>
void Scene::Walk(std::vector<Component*>& list, uint64_t limit, Visit visit) {
  std::size_t i = 0;
  while (i < list.size()) {
    Component* c = list[i];
    const uint64_t at = c->order_;
    if (at >= limit) break;
    const uint64_t changes = listChanges_;
    visit(c);
    if (listChanges_ == changes) {
      ++i;
      continue;
    }
    // The call changed the list: go on after `at`, wherever that is now.
    i = std::size_t(std::upper_bound(list.begin(), list.end(), at,
                                     [](uint64_t o, const Component* x) { return o < x->order_; }) -
                    list.begin());
  }
}

Object* Scene::Find(std::string_view name) const {
  for (auto& r : roots_) {
    if (r->name == name) return r.get();
    if (Object* o = r->FindChild(name)) return o;
  }
  return nullptr;
}

void Scene::AddLateHook(std::function<void()> hook) { lateHooks_.push_back(std::move(hook)); }

void Scene::AddLifecycleListener(Component* owner, std::function<void(const char*)> listener) {
  lifecycle_.push_back({Ref<Component>(owner), std::move(listener)});
}

void Scene::NotifyLifecycle(const char* what) {
  // A copy, because a listener may add another and reallocate lifecycle_; the new one misses this
  // event.
  auto listeners = lifecycle_;
  for (auto& l : listeners)
    if (l.owner) l.fn(what);
}

void Scene::Step(float unscaledDelta, float maxScaledDelta) {
  Scene* previous = g_current;
  g_current = this;
  // What the frame saves goes to the disk together, once it has ended.
  const Prefs::FrameScope saves;
  Time::BeginFrame(unscaledDelta, maxScaledDelta);

  // Components created during this pass get their Start and Update from the next frame on.
  Walk(updating_, nextOrder_, [this](Component* c) {
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      // Start may destroy or disable the component, and Update must not follow then.
      if (!c->Alive() || !c->live_) return;
    }
    c->Update();
    if (!c->ownsUpdate_) Discharge(c, &updating_);
  });
  tweens_.Update(Time::deltaTime(), Time::unscaledDeltaTime());
  routines_.ResumeReady();
  Walk(lateUpdating_, nextOrder_, [this](Component* c) {
    // nextOrder_ was read anew for this walk, so components created during the updates can turn up
    // here before their Start.
    if (!c->started_) return;
    c->LateUpdate();
    if (!c->ownsLateUpdate_) Discharge(c, &lateUpdating_);
  });
  // A hook may add hooks (first use of a service): those run from the next frame on.
  for (std::size_t i = 0, n = lateHooks_.size(); i < n; ++i) lateHooks_[i]();
  routines_.ResumeEndOfFrame();

  graveyard_.clear();
  // Closes the gaps and renumbers: of A, null, C, C moves to index 1. Writing in place works
  // because kept does not pass the element being read.
  if (unregistered_ > 0) {
    std::size_t kept = 0;
    for (Component* c : components_) {
      if (!c) continue;
      c->sceneIndex_ = kept;
      components_[kept++] = c;
    }
    components_.resize(kept);
    unregistered_ = 0;
  }
  lifecycle_.erase(std::remove_if(lifecycle_.begin(), lifecycle_.end(),
                                  [](const LifecycleListener& l) { return !l.owner; }),
                   lifecycle_.end());
  Input::EndFrame();
  // If no scene was current before, this one stays current.
  g_current = previous ? previous : this;
}

}  // namespace engine
