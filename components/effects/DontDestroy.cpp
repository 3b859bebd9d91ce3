/*
 * Sets the flag that keeps an object through scene changes, at once or after a check for children.
 */
#include "components/effects/DontDestroy.h"

#include "engine/Object.h"
#include "engine/Scene.h"

void DontDestroy::Awake() { object()->dontDestroyOnLoad = true; }

void DontDestroyObject::Start() { StartCoroutine(Decide()); }

engine::Routine DontDestroyObject::Decide() {
  // Children added later in the starting frame still count, because the check waits for the next
  // one.
  co_await engine::NextFrame();
  engine::Object* o = object();
  if (o->childCount() == 0)
    o->scene()->Destroy(o);
  else
    o->dontDestroyOnLoad = true;
}
