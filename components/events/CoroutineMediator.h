#pragma once
// The shared runner: a hidden object "CoroutineMedator" whose update runs once a frame after
// the frame's late updates (a scene late hook). Each update: countdowns, then conditions, then
// the update callbacks (last to first, with the frame's real seconds), then at most one queued
// action. Its per-frame work is switched off whenever nothing is pending and back on by any
// registration. It also owns the timed routines started through CoroutineUtil.
//
// Made on first use in the current scene and kept across scene loads; when its scene is torn
// down (a restart builds a fresh scene) the next Instance() makes a new one there.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "components/events/ConditionEventsManager.h"
#include "components/events/CountdownEventsManager.h"
#include "components/events/IUpdate.h"
#include "components/events/WaitUtil.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class CoroutineMediator : public engine::Component {
 public:
  static constexpr const char* kObjectName = "CoroutineMedator";

  // The runner; made in the current scene when missing or destroyed. Null (and an error logged)
  // only when there is no scene at all.
  static CoroutineMediator* Instance();
  // The runner if one is alive; never makes one.
  static CoroutineMediator* Existing() { return mInstance.get(); }

  // Real seconds on a monotonic clock, read when the app comes back to the foreground and by
  // the update after it. Steady clock by default; tests and the headless driver may replace it.
  static std::function<double()> RealNow;
  static double SteadyNow();

  WaitUtil::CountdownPtr WaitForSecond(WaitUtil::CountdownPtr pEvent);
  WaitUtil::ConditionPtr WaitForCondition(WaitUtil::ConditionPtr pEvent);
  IUpdate* AddUpdate(IUpdate* pUpdate);
  void Enqueue(std::function<void()> pAction);

  void RemoveTimeAction(int pId);
  void RemoveTimeAction(const WaitUtil::CountdownPtr& pEvent);
  void RemoveTriggerAction(int pId);
  void RemoveTriggerAction(const WaitUtil::ConditionPtr& pEvent);
  void RemoveUpdate(IUpdate* pUpdate);

  // Drops everything pending and switches the per-frame work off.
  void Clear();

  // Whether the per-frame work is on (something was pending at the last update or registered
  // since).
  bool IsWorking() const { return enabled(); }
  const CountdownEventsManager& Countdowns() const { return mCountdownEventsManager; }
  const ConditionEventsManager& Conditions() const { return mConditionEventsManager; }
  std::size_t UpdateCount() const;
  std::size_t QueuedCount() const { return mListQueueActions.size(); }

 protected:
  void Awake() override;

 private:
  struct UpdateEntry {
    IUpdate* update;
    std::weak_ptr<const int> life;  // set when the callback is a scene object or component
    bool watched;
    uint64_t registration;  // tells a callback added again during an update from the old one
    bool Dead() const { return watched && life.expired(); }
  };

  void RunnerUpdate();
  void UpdateCallbacks(float pRealDelta);
  void RunQueuedAction();
  bool HasPending() const;
  bool Listed(const UpdateEntry& pEntry) const;
  void OnLifecycle(const char* what);

  static engine::Ref<CoroutineMediator> mInstance;

  CountdownEventsManager mCountdownEventsManager;
  ConditionEventsManager mConditionEventsManager;
  std::vector<UpdateEntry> mUpdateList;
  std::deque<std::function<void()>> mListQueueActions;
  uint64_t mUpdateRegistrations = 0;
};
