/*
 * Keeps the object tree's ownership, activation and destruction in step. Attaching a component,
 * switching an object or moving it to another parent ends in SyncLive on the components affected,
 * which is where they learn of the change. RunDestroy ends a subtree's life without freeing it:
 * hooks run, routines stop and Refs start to read as null. The scene supplies the root list, the
 * component registry and the routines.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/Scene.h"

namespace engine {

Object::Object(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return !destroyed_;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  SyncSubtree();
}

void Object::SyncSubtree() {
  // Components may add children or deactivate objects from their hooks: walk copies.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  // The raw component pointers are good only while this object exists, and a hook may destroy it,
  // so each turn checks first.
  Ref<Object> self(this);
  for (Component* c : comps) {
    if (!self) return;
    c->SyncLive();
  }
  std::vector<Ref<Object>> kids;
  for (auto& ch : children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (Object* o = k.get(); o && o->parent_ == this) o->SyncSubtree();
}

void Object::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  lookups_.clear();  // a type asked for may be this one now
  // The owner is set and the component registered before SyncLive, so hooks run from there find
  // both in place.
  scene_->Register(raw);
  raw->SyncLive();
}

void Object::Remember(const void* key, const void* found) const {
  // A few types per object at most in practice; a bound keeps an odd caller from growing it.
  constexpr std::size_t kKept = 8;
  if (lookups_.size() == kKept) lookups_.erase(lookups_.begin());
  lookups_.push_back({key, found});
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct second child of the same name.
Object* Object::FindChild(std::string_view childName) const {
  for (auto& ch : children_) {
    if (ch->name == childName) return ch.get();
    if (Object* o = ch->FindChild(childName)) return o;
  }
  return nullptr;
}

// Ownership passes to the caller; dropping the result frees the child and its subtree.
std::unique_ptr<Object> Object::DetachChild(Object* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Object>& p) { return p.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Object> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
  // Moving under itself or a descendant would cut the branch off from the scene in a cycle that
  // owns itself.
  if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
  // World values and activity depend on the old parent, so they are read before the move.
  const glm::vec3 wp = transform.position();
  const glm::quat wr = transform.rotation();
  const glm::vec3 ws = transform.lossyScale();
  const bool wasActive = activeInHierarchy();

  // Holds the object while it is in neither list.
  std::unique_ptr<Object> self;
  if (parent_) {
    self = parent_->DetachChild(this);
  } else {
    auto& roots = scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(),
                           [this](const std::unique_ptr<Object>& p) { return p.get() == this; });
    if (it == roots.end()) return;
    self = std::move(*it);
    roots.erase(it);
  }
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    scene_->roots_.push_back(std::move(self));

  if (worldPositionStays) {
    transform.SetPosition(wp);
    transform.SetRotation(wr);
    // Local scale is world scale over the parent's, per axis: 6 under a parent of 2 gives 3. A
    // parent axis of 0 keeps the world value instead of dividing by zero.
    const glm::vec3 ps = newParent ? newParent->transform.lossyScale() : glm::vec3(1.0f);
    transform.localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                     ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  if (wasActive != activeInHierarchy()) SyncSubtree();
}

void Object::RunDestroy() {
  if (destroyed_) return;
  // Children go first, then all of this object's live components are disabled before the first
  // OnDestroy runs.
  for (auto& ch : children_) ch->RunDestroy();
  for (auto& c : components_) {
    if (c->live_) {
      c->SetLive(false);
      c->OnDisable();
    }
  }
  for (auto& c : components_) {
    // A component that never awoke gets no OnDestroy, but is still unregistered and its Refs
    // cleared.
    if (c->awoken_) c->OnDestroy();
    scene_->Unregister(c.get());
    c->EndLife();
  }
  destroyed_ = true;
  scene_->routines().StopAllOf(this);
  EndLife();
}

RoutineHandle Object::StartRoutine(Routine routine) {
  if (destroyed_) return {};
  return scene_->routines().Start(this, std::move(routine));
}

void Object::StopRoutine(const RoutineHandle& h) { scene_->routines().Stop(h); }
void Object::StopAllRoutines() { scene_->routines().StopAllOf(this); }

}  // namespace engine
