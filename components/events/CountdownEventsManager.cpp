#include "components/events/CountdownEventsManager.h"

#include <algorithm>
#include <cstdint>

#include "components/events/EventList.h"

CountdownEventsManager::EventPtr CountdownEventsManager::Register(EventPtr pEvent) {
  return EventList::Register(mCountdownEvents, std::move(pEvent), [](const EventPtr& e) -> uint64_t& { return e->mRegistration; });
}

void CountdownEventsManager::UnRegister(int pId) { EventList::UnRegister(mCountdownEvents, pId); }
void CountdownEventsManager::UnRegister(const EventPtr& pEvent) { EventList::UnRegister(mCountdownEvents, pEvent); }
bool CountdownEventsManager::Contains(const EventPtr& pEvent) const { return EventList::Contains(mCountdownEvents, pEvent); }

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
