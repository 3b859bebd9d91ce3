/*
 * Hands routines to the shared runner; starting one may create that runner, while stopping one
 * never does.
 */
#include "components/events/CoroutineUtil.h"

#include "components/events/CoroutineMediator.h"
#include "engine/Time.h"

engine::RoutineHandle CoroutineUtil::StartCoroutine(engine::Routine pCoroutine) {
  CoroutineMediator* m = CoroutineMediator::Instance();
  if (!m) return {};
  return m->StartCoroutine(std::move(pCoroutine));
}

void CoroutineUtil::StopCoroutine(const engine::RoutineHandle& pHandle) {
  // Without a live runner its routines have already ended with it.
  if (CoroutineMediator* m = CoroutineMediator::Existing()) m->StopCoroutine(pHandle);
}

engine::Routine CoroutineUtil::WaitForRealSeconds(float time) {
  // The deadline is fixed once and checked each frame, so the wait ends on the first frame at or
  // past it.
  const double until = engine::Time::realtimeSinceStartup() + time;
  while (engine::Time::realtimeSinceStartup() < until) co_await engine::NextFrame();
}
