#pragma once
// A pool of objects built from one template: Spawn hands out an inactive pooled object (or
// builds a new one) under the given parent and activates it; Despawn deactivates it and puts it
// back under the pool. Objects remember the pool they came from.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class ObjectPool;

// Marks an object handed out by a pool.
class PooledObject : public engine::Component {
 public:
  engine::Ref<ObjectPool> pool;
};

class ObjectPool : public engine::Component {
 public:
  engine::Template prefab;  // configured

  engine::Object* Spawn(engine::Object* parent);
  // False when the object did not come from this pool.
  bool Despawn(engine::Object* pObject);
  // The pool an object came from, or null.
  static ObjectPool* PoolOf(const engine::Object* pObject);
  int spawnedCount() const;
  int pooledCount() const;

 private:
  std::vector<engine::Ref<engine::Object>> mAll;
};
