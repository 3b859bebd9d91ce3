/*
 * Shows a coloured text and returns its object to the pool when a timer coroutine ends. Each new
 * time replaces the pending one.
 */
#include "components/effects/AutoDespawnObject.h"

#include "components/effects/ObjectPool.h"
#include "components/events/Yielders.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

void AutoDespawnObject::TextShow(const std::string& text, int colorset, float timeDespawn) {
  if (engine::Text* t = TextMesh.get()) {
    t->text = text;
    // The sign is tested before the cast, since -1 would turn into a huge index.
    if (colorset >= 0 && std::size_t(colorset) < ColorPreset.size())
      t->color = ColorPreset[std::size_t(colorset)];
    else
      engine::Log::Warning("AutoDespawnObject: no colour preset " + std::to_string(colorset) + "; the colour stays");
  }
  SetDespawnTime(timeDespawn);
}

void AutoDespawnObject::SetDespawnTime(float time) {
  // Without this, a text shown for 2 seconds and shown again after 1 would vanish at 2 instead of
  // 3.
  StopCoroutine(mPending);
  mPending = StartCoroutine(DespawnAfter(time));
}

engine::Routine AutoDespawnObject::DespawnAfter(float time) {
  co_await Yielders::Get(time);
  Despawn();
}

void AutoDespawnObject::Despawn() {
  engine::Object* o = object();
  if (ObjectPool* pool = ObjectPool::PoolOf(o); pool && pool->Despawn(o)) return;
  engine::Log::Error("Object '" + o->name + "' wasn't spawned from a pool. Destroying it instead.");
  o->scene()->Destroy(o);
}
