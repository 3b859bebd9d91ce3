/*
 * Runs pending work from a late hook and sleeps while there is none. The registering methods add
 * to one of four collections and enable the component; RunnerUpdate works through these in a fixed
 * order and disables the component when nothing is left. Callbacks may change the collections or
 * destroy the runner, so the callback pass walks a copy and RunnerUpdate checks Alive() between
 * its stages.
 */
#include "components/events/CoroutineMediator.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"

engine::Ref<CoroutineMediator> CoroutineMediator::mInstance;
std::function<double()> CoroutineMediator::RealNow = &CoroutineMediator::SteadyNow;

double CoroutineMediator::SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

CoroutineMediator* CoroutineMediator::Instance() {
  if (CoroutineMediator* m = mInstance.get()) return m;
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) {
    engine::Log::Error("CoroutineMediator: no scene to run in; the request is dropped");
    return nullptr;
  }
  engine::Object* o = scene->CreateObject(kObjectName);
  o->dontDestroyOnLoad = true;
  CoroutineMediator* m = o->AddComponent<CoroutineMediator>();
  mInstance = m;
  return m;
}

void CoroutineMediator::Awake() {
  // Nothing is pending yet.
  SetEnabled(false);
  // Nothing here removes the hook, so it holds a Ref instead of this. It also asks
  // isActiveAndEnabled() itself, which is what lets SetEnabled(false) stop the per-frame work.
  engine::Ref<CoroutineMediator> self(this);
  scene()->AddLateHook([self] {
    if (CoroutineMediator* m = self.get(); m && m->isActiveAndEnabled()) m->RunnerUpdate();
  });
  scene()->AddLifecycleListener(this, [this](const char* what) { OnLifecycle(what); });
}

void CoroutineMediator::OnLifecycle(const char* what) {
  // Only the return to the foreground is stamped. The next RunnerUpdate passes the current time
  // along, and countdowns on unscaled time gain the difference: a stamp of 100 read at 100.5 adds
  // 0.5 s to that frame's delta.
  if (std::strcmp(what, "resume") == 0)
    mCountdownEventsManager.mTimeBeforePause = RealNow ? RealNow() : SteadyNow();
}

void CoroutineMediator::RunnerUpdate() {
  const float realDelta = engine::Time::unscaledDeltaTime();
  // The clock is only read when a resume stamp is waiting to be settled.
  const double now =
      mCountdownEventsManager.mTimeBeforePause > 0 ? (RealNow ? RealNow() : SteadyNow()) : 0.0;
  mCountdownEventsManager.Update(engine::Time::deltaTime(), realDelta, now);
  // A callback may have destroyed the runner's object; nothing more runs then.
  if (!Alive()) return;
  mConditionEventsManager.Update();
  if (!Alive()) return;
  UpdateCallbacks(realDelta);
  if (!Alive()) return;
  RunQueuedAction();
  if (!Alive()) return;
  // Decided last, so work registered by a callback of any stage keeps the runner on.
  SetEnabled(HasPending());
}

void CoroutineMediator::UpdateCallbacks(float pRealDelta) {
  // Entries of destroyed objects leave the list here; until then UpdateCount() passes over them.
  mUpdateList.erase(std::remove_if(mUpdateList.begin(), mUpdateList.end(),
                                   [](const UpdateEntry& e) { return e.Dead(); }),
                    mUpdateList.end());
  // A copy, last to first: callbacks added during this pass run from the next update, removed
  // or destroyed ones are skipped.
  const std::vector<UpdateEntry> pass = mUpdateList;
  for (std::size_t i = pass.size(); i-- > 0;) {
    const UpdateEntry& e = pass[i];
    // Dead() comes before the pointer is used and looks at the live token, so it also catches an
    // object destroyed earlier in this pass.
    if (e.Dead() || !Listed(e)) continue;
    e.update->Update(pRealDelta);
    if (!Alive()) return;
  }
}

void CoroutineMediator::RunQueuedAction() {
  if (mListQueueActions.empty()) return;
  // Taken off before it runs, so an action that clears or refills the queue cannot make the
  // runner drop the wrong one.
  std::function<void()> action = std::move(mListQueueActions.front());
  mListQueueActions.pop_front();
  // An empty function still takes its turn and uses up this frame's slot.
  if (action) action();
}

bool CoroutineMediator::HasPending() const {
  return !mCountdownEventsManager.IsEmpty() || !mConditionEventsManager.IsEmpty() ||
         UpdateCount() > 0 || !mListQueueActions.empty();
}

// An entry copied with number 4 and added again as number 5 no longer matches, so it waits for the
// next update.
bool CoroutineMediator::Listed(const UpdateEntry& pEntry) const {
  return std::any_of(mUpdateList.begin(), mUpdateList.end(), [&](const UpdateEntry& e) {
    return e.update == pEntry.update && e.registration == pEntry.registration;
  });
}

// Counting live entries only keeps a list of destroyed callbacks from holding the runner awake.
std::size_t CoroutineMediator::UpdateCount() const {
  return std::size_t(std::count_if(mUpdateList.begin(), mUpdateList.end(),
                                   [](const UpdateEntry& e) { return !e.Dead(); }));
}

WaitUtil::CountdownPtr CoroutineMediator::WaitForSecond(WaitUtil::CountdownPtr pEvent) {
  if (!pEvent) {
    engine::Log::Warning("CoroutineMediator: no countdown to wait for");
    return pEvent;
  }
  mCountdownEventsManager.Register(pEvent);
  SetEnabled(true);
  return pEvent;
}

WaitUtil::ConditionPtr CoroutineMediator::WaitForCondition(WaitUtil::ConditionPtr pEvent) {
  if (!pEvent) {
    engine::Log::Warning("CoroutineMediator: no condition event to wait for");
    return pEvent;
  }
  mConditionEventsManager.Register(pEvent);
  SetEnabled(true);
  return pEvent;
}

// A callback that is not an engine::Lifetime cannot be watched, so its owner must call
// RemoveUpdate before destroying it. Adding one that is already listed changes nothing but still
// enables the runner.
IUpdate* CoroutineMediator::AddUpdate(IUpdate* pUpdate) {
  if (!pUpdate) {
    engine::Log::Warning("CoroutineMediator: no update callback to add");
    return pUpdate;
  }
  // A dead entry does not count as present, because a new object may sit at the address of a
  // destroyed one.
  const bool present =
      std::any_of(mUpdateList.begin(), mUpdateList.end(),
                  [&](const UpdateEntry& e) { return e.update == pUpdate && !e.Dead(); });
  if (!present) {
    // Numbers go up by one for each added entry and are not reset by Clear(), so a pass under way
    // can tell old entries from new.
    UpdateEntry entry{pUpdate, {}, false, ++mUpdateRegistrations};
    // A scene object or component drops out by itself once destroyed.
    if (auto* life = dynamic_cast<const engine::Lifetime*>(pUpdate)) {
      entry.life = life->LifeToken();
      entry.watched = true;
    }
    mUpdateList.push_back(std::move(entry));
  }
  SetEnabled(true);
  return pUpdate;
}

void CoroutineMediator::Enqueue(std::function<void()> pAction) {
  mListQueueActions.push_back(std::move(pAction));
  SetEnabled(true);
}

void CoroutineMediator::RemoveTimeAction(int pId) { mCountdownEventsManager.UnRegister(pId); }
void CoroutineMediator::RemoveTimeAction(const WaitUtil::CountdownPtr& pEvent) {
  mCountdownEventsManager.UnRegister(pEvent);
}
void CoroutineMediator::RemoveTriggerAction(int pId) { mConditionEventsManager.UnRegister(pId); }
void CoroutineMediator::RemoveTriggerAction(const WaitUtil::ConditionPtr& pEvent) {
  mConditionEventsManager.UnRegister(pEvent);
}

void CoroutineMediator::RemoveUpdate(IUpdate* pUpdate) {
  // May be called from an update callback: the pass walks its copy, and Listed() then skips the
  // removed entry.
  mUpdateList.erase(std::remove_if(mUpdateList.begin(), mUpdateList.end(),
                                   [&](const UpdateEntry& e) { return e.update == pUpdate; }),
                    mUpdateList.end());
}

void CoroutineMediator::Clear() {
  // Replacing the managers also drops a resume stamp that is still waiting. When a callback calls
  // this during an update, the check at the end of RunnerUpdate has the last word on the enabled
  // state.
  mCountdownEventsManager = CountdownEventsManager();
  mConditionEventsManager = ConditionEventsManager();
  mUpdateList.clear();
  mListQueueActions.clear();
  SetEnabled(false);
}
