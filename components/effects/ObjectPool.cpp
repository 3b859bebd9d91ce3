/*
 * Recycles objects through one list of references to everything the pool has built, whether in use
 * or free. An object is free when it is inactive and a direct child of the pool; no separate flag
 * is kept. The PooledObject mark added at building time is what lets Despawn turn away objects of
 * other pools.
 */
#include "components/effects/ObjectPool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

engine::Object* ObjectPool::Spawn(engine::Object* parent) {
  // Must run before the search below, which uses every entry without checking that it is still
  // alive.
  mAll.erase(std::remove_if(mAll.begin(), mAll.end(), [](const engine::Ref<engine::Object>& o) { return !o; }),
             mAll.end());
  engine::Object* o = nullptr;
  // An object switched off under another parent is still in use. One spawned without a parent
  // stays under the pool, so switching it off is enough to free it.
  for (auto& r : mAll)
    if (r->parent() == object() && !r->activeSelf()) {
      o = r.get();
      break;
    }
  if (!o) {
    if (!prefab) {
      engine::Log::Error("ObjectPool '" + object()->name + "': no template to build from");
      return nullptr;
    }
    // Built under an inactive holder so nothing wakes before the template has configured it.
    engine::Object* holder = object()->scene()->CreateObject("(spawning)", object());
    holder->SetActive(false);
    o = prefab(*object()->scene(), holder);
    if (!o) {
      object()->scene()->Destroy(holder);
      engine::Log::Error("ObjectPool '" + object()->name + "': the template built nothing");
      return nullptr;
    }
    // Switched off before it leaves the inactive holder, or moving it under an active pool could
    // wake it too early.
    o->SetActive(false);
    o->SetParent(object(), false);
    object()->scene()->Destroy(holder);
    o->AddComponent<PooledObject>()->pool = this;
    mAll.emplace_back(o);
  }
  // The parent is set first, so whatever reacts to the activation already finds the object in its
  // final place.
  o->SetParent(parent ? parent : object(), false);
  o->SetActive(true);
  return o;
}

bool ObjectPool::Despawn(engine::Object* pObject) {
  if (!pObject || PoolOf(pObject) != this) return false;
  pObject->SetActive(false);
  pObject->SetParent(object(), false);
  return true;
}

ObjectPool* ObjectPool::PoolOf(const engine::Object* pObject) {
  const PooledObject* mark = pObject ? pObject->GetComponent<PooledObject>() : nullptr;
  return mark ? mark->pool.get() : nullptr;
}

int ObjectPool::spawnedCount() const {
  return int(std::count_if(mAll.begin(), mAll.end(),
                           [](const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }));
}

// An object switched off under another parent is counted neither here nor as spawned.
int ObjectPool::pooledCount() const {
  return int(std::count_if(mAll.begin(), mAll.end(), [this](const engine::Ref<engine::Object>& o) {
    return o && !o->activeSelf() && o->parent() == object();
  }));
}
