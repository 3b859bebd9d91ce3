#include "components/events/CountdownEventsManager.h"

#include <algorithm>
#include <cstdint>

namespace {
// Shared by every holder, so an event registered again after a Clear() is still seen as new.
uint64_t g_registrations = 0;
}  // namespace

CountdownEventsManager::EventPtr CountdownEventsManager::Register(EventPtr pEvent) {
  if (!pEvent) return pEvent;
  pEvent->mRegistration = ++g_registrations;
  // Listed twice, one event would count its time twice a frame.
  if (Contains(pEvent)) return pEvent;
  if (pEvent->id != 0) {
    auto same = std::find_if(mCountdownEvents.begin(), mCountdownEvents.end(),
                             [&](const EventPtr& e) { return e->id == pEvent->id; });
    if (same != mCountdownEvents.end()) {
      *same = pEvent;
      return pEvent;
    }
  }
  mCountdownEvents.push_back(pEvent);
  return pEvent;
}

void CountdownEventsManager::UnRegister(int pId) {
  auto it = std::find_if(mCountdownEvents.begin(), mCountdownEvents.end(),
                         [&](const EventPtr& e) { return e->id == pId; });
  if (it != mCountdownEvents.end()) mCountdownEvents.erase(it);
}

void CountdownEventsManager::UnRegister(const EventPtr& pEvent) {
  auto it = std::find(mCountdownEvents.begin(), mCountdownEvents.end(), pEvent);
  if (it != mCountdownEvents.end()) mCountdownEvents.erase(it);
}

bool CountdownEventsManager::Contains(const EventPtr& pEvent) const {
  return std::find(mCountdownEvents.begin(), mCountdownEvents.end(), pEvent) !=
         mCountdownEvents.end();
}

void CountdownEventsManager::Update(float pGameDelta, float pRealDelta, double pRealNow) {
  float extra = 0;
  if (mTimeBeforePause > 0) {
    extra = pRealNow > mTimeBeforePause ? float(pRealNow - mTimeBeforePause) : 0.0f;
    mTimeBeforePause = 0;
  }

  // Callbacks may register or remove countdowns (or clear the runner), so walk a copy. One
  // removed earlier in this pass is skipped; one registered during this pass, new or again,
  // waits for the next update.
  struct Entry {
    EventPtr event;
    uint64_t registration;
  };
  std::vector<Entry> pass;
  pass.reserve(mCountdownEvents.size());
  for (const EventPtr& e : mCountdownEvents) pass.push_back({e, e->mRegistration});
  auto stillListed = [this](const Entry& en) {
    return en.event->mRegistration == en.registration && Contains(en.event);
  };

  for (std::size_t i = pass.size(); i-- > 0;) {
    const Entry& en = pass[i];
    if (!stillListed(en)) continue;
    WaitUtil::CountdownEvent& e = *en.event;
    e.AddElapsedTime(e.unscaledTime ? extra + pRealDelta : pGameDelta);
    if (e.breakCondition && e.breakCondition()) {
      // ends without a call
    } else if (e.IsTimeOut()) {
      if (e.doSomething) e.doSomething(e.mElapsed - e.waitTime);
    } else {
      continue;
    }
    // Its own callback may have registered it again or removed it: that choice stands.
    if (!stillListed(en)) continue;
    if (e.autoRestart)
      e.Restart();
    else
      UnRegister(en.event);
  }
}
