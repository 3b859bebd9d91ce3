#pragma once
// The static entry points of the shared runner (CoroutineMediator): countdowns, condition
// waits, task waits, per-frame update callbacks and queued one-off actions, all run on the main
// thread after the frame's ordinary updates. Every call reaches the runner through
// CoroutineMediator::Instance (made when needed), and every registration switches its per-frame
// work on.
//
// Callbacks must not throw: the runner does not catch, so an exception leaves the frame half
// done. A callback that is not set is skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "components/events/IUpdate.h"
#include "components/events/Task.h"

class CountdownEventsManager;
class ConditionEventsManager;

class WaitUtil {
 public:
  // Calls back once `waitTime` seconds have been counted, in game (scaled) or real time.
  // Kept by shared_ptr: the runner and whoever wants to cancel it share the same event.
  class CountdownEvent : public std::enable_shared_from_this<CountdownEvent> {
   public:
    explicit CountdownEvent(int pId = 0) : id(pId) {}

    int id = 0;  // 0 = anonymous; a non-zero id is unique among registered countdowns
    std::function<void(float)> doSomething;  // gets the overshoot (elapsed - waitTime)
    std::function<bool()> breakCondition;    // true ends the countdown without a call
    float waitTime = 0;
    bool unscaledTime = false;
    bool autoRestart = false;  // at the end, count again from 0 instead of being removed
    float mElapsed = 0;

    float Elapsed() const { return mElapsed; }
    bool IsTimeOut() const { return mElapsed >= waitTime; }
    float Remain() const { return waitTime - mElapsed > 0 ? waitTime - mElapsed : 0; }

    // Copies everything but autoRestart.
    void Set(const CountdownEvent& other);
    void AddElapsedTime(float t) { mElapsed += t; }
    void Restart() { mElapsed = 0; }
    void SetId(int pId) { id = pId; }
    // Counts again from 0 and registers the event (WaitUtil::Start). The event must be owned
    // by a shared_ptr.
    void Run();

   private:
    friend class CountdownEventsManager;
    uint64_t mRegistration = 0;  // bumped by every registration; see the managers
  };

  // Calls back once `triggerCondition` returns true, tested once a frame.
  class ConditionEvent : public std::enable_shared_from_this<ConditionEvent> {
   public:
    explicit ConditionEvent(int pId = 0) : id(pId) {}

    int id = 0;
    std::function<bool()> triggerCondition;
    std::function<void()> onTrigger;
    std::function<void()> onUpdate;  // each frame the condition is still false

    void Set(const ConditionEvent& other);
    // Registers the event (WaitUtil::Start). The event must be owned by a shared_ptr.
    void Start();

   private:
    friend class ConditionEventsManager;
    uint64_t mRegistration = 0;
  };

  using CountdownPtr = std::shared_ptr<CountdownEvent>;
  using ConditionPtr = std::shared_ptr<ConditionEvent>;

  // A new anonymous countdown of `pTime` seconds of game time.
  static CountdownPtr Start(float pTime, std::function<void(float)> pDoSomething);
  static CountdownPtr Start(float pTime, bool pUnscaledTime,
                            std::function<void(float)> pDoSomething);
  static CountdownPtr Start(CountdownPtr pScheduleEvent);
  static ConditionPtr Start(ConditionPtr pScheduleEvent);
  // A new anonymous condition event.
  static ConditionPtr Start(std::function<bool()> pTriggerCondition,
                            std::function<void()> pDoSomething);

  static void RemoveCountdownEvent(int pId);
  static void RemoveCountdownEvent(const CountdownPtr& pEvent);
  static void RemoveConditionEvent(int pId);
  static void RemoveConditionEvent(const ConditionPtr& pEvent);

  // Adds the callback unless it is already there; returns it.
  static IUpdate* AddUpdate(IUpdate* pUpdate);
  static void RemoveUpdate(IUpdate* pUpdate);

  // Runs the action on the main thread in a runner update: one queued action per frame, first
  // in first out.
  static void Enqueue(std::function<void()> pDoSomething);

  // Calls `pOnTaskFinished` on the main thread in the first runner update after the task ends
  // (success, fault or cancellation alike; the callback inspects the task). Never at once.
  template <class TTask>
  static TTask WaitTask(TTask pTask, std::function<void()> pOnTaskFinished) {
    static_assert(std::is_base_of_v<TaskBase, TTask>, "WaitTask waits for a Task");
    WaitTaskBase(pTask, std::move(pOnTaskFinished));
    return pTask;
  }

 private:
  static void WaitTaskBase(const TaskBase& pTask, std::function<void()> pOnTaskFinished);
};
