/*
 * Passes timed and conditional work on to the runner that CoroutineMediator::Instance returns. The
 * overloads taking a time or a condition build an event with std::make_shared and hand it to the
 * overload taking an event pointer, where the registration is made. An event's own Run or Start
 * goes the same way once it has recovered its owning pointer. A call that finds no runner
 * registers nothing, yet still gives back its event or callback.
 */
#include "components/events/WaitUtil.h"

#include "components/events/CoroutineMediator.h"
#include "engine/Log.h"

// The progress comes along too: copying from an event 2 s into a 5 s wait leaves 3 s to go. The
// registration stamp stays the target's own.
void WaitUtil::CountdownEvent::Set(const CountdownEvent& other) {
  id = other.id;
  doSomething = other.doSomething;
  breakCondition = other.breakCondition;
  waitTime = other.waitTime;
  unscaledTime = other.unscaledTime;
  mElapsed = other.mElapsed;
}

void WaitUtil::CountdownEvent::Run() {
  mElapsed = 0;
  // lock() gives null for an event on the stack or held by a plain pointer. The elapsed time has
  // been reset by then even though nothing gets registered.
  CountdownPtr self = weak_from_this().lock();
  if (!self) {
    engine::Log::Error("CountdownEvent " + std::to_string(id) +
                       ": Run() needs an event made with std::make_shared; not started");
    return;
  }
  WaitUtil::Start(std::move(self));
}

void WaitUtil::ConditionEvent::Set(const ConditionEvent& other) {
  id = other.id;
  triggerCondition = other.triggerCondition;
  onTrigger = other.onTrigger;
  onUpdate = other.onUpdate;
}

void WaitUtil::ConditionEvent::Start() {
  // The runner shares ownership of what it is given, so an event without a shared owner is
  // reported and left out.
  ConditionPtr self = weak_from_this().lock();
  if (!self) {
    engine::Log::Error("ConditionEvent " + std::to_string(id) +
                       ": Start() needs an event made with std::make_shared; not started");
    return;
  }
  WaitUtil::Start(std::move(self));
}

WaitUtil::CountdownPtr WaitUtil::Start(float pTime, std::function<void(float)> pDoSomething) {
  return Start(pTime, false, std::move(pDoSomething));
}

WaitUtil::CountdownPtr WaitUtil::Start(float pTime, bool pUnscaledTime,
                                       std::function<void(float)> pDoSomething) {
  auto e = std::make_shared<CountdownEvent>();
  e->waitTime = pTime;
  e->unscaledTime = pUnscaledTime;
  e->doSomething = std::move(pDoSomething);
  // Moving the pointer selects the CountdownPtr overload, so both timed forms register in one
  // place.
  return Start(std::move(e));
}

WaitUtil::CountdownPtr WaitUtil::Start(CountdownPtr pScheduleEvent) {
  if (CoroutineMediator* m = CoroutineMediator::Instance()) m->WaitForSecond(pScheduleEvent);
  return pScheduleEvent;
}

WaitUtil::ConditionPtr WaitUtil::Start(ConditionPtr pScheduleEvent) {
  if (CoroutineMediator* m = CoroutineMediator::Instance()) m->WaitForCondition(pScheduleEvent);
  return pScheduleEvent;
}

WaitUtil::ConditionPtr WaitUtil::Start(std::function<bool()> pTriggerCondition,
                                       std::function<void()> pDoSomething) {
  auto e = std::make_shared<ConditionEvent>();
  e->triggerCondition = std::move(pTriggerCondition);
  e->onTrigger = std::move(pDoSomething);
  return Start(std::move(e));
}

void WaitUtil::RemoveCountdownEvent(int pId) {
  if (CoroutineMediator* m = CoroutineMediator::Instance()) m->RemoveTimeAction(pId);
}

void WaitUtil::RemoveCountdownEvent(const CountdownPtr& pEvent) {
  if (CoroutineMediator* m = CoroutineMediator::Instance()) m->RemoveTimeAction(pEvent);
}

void WaitUtil::RemoveConditionEvent(int pId) {
  if (CoroutineMediator* m = CoroutineMediator::Instance()) m->RemoveTriggerAction(pId);
}

void WaitUtil::RemoveConditionEvent(const ConditionPtr& pEvent) {
  if (CoroutineMediator* m = CoroutineMediator::Instance()) m->RemoveTriggerAction(pEvent);
}

IUpdate* WaitUtil::AddUpdate(IUpdate* pUpdate) {
  if (CoroutineMediator* m = CoroutineMediator::Instance()) m->AddUpdate(pUpdate);
  return pUpdate;
}

void WaitUtil::RemoveUpdate(IUpdate* pUpdate) {
  if (CoroutineMediator* m = CoroutineMediator::Instance()) m->RemoveUpdate(pUpdate);
}

void WaitUtil::Enqueue(std::function<void()> pDoSomething) {
  if (CoroutineMediator* m = CoroutineMediator::Instance()) m->Enqueue(std::move(pDoSomething));
}

// The lambda copies the handle, which keeps the request's shared state alive while the condition
// waits. A default-made handle counts as completed, so its callback is not held back for ever.
void WaitUtil::WaitTaskBase(const TaskBase& pTask, std::function<void()> pOnTaskFinished) {
  // Only the atomic status is read here, on the main thread, once a frame.
  Start([task = pTask] { return task.IsCompleted(); }, std::move(pOnTaskFinished));
}
