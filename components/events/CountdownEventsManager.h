#pragma once
// Holds the registered countdowns, in registration order, and counts them down once per runner
// update.
#include <vector>

#include "components/events/WaitUtil.h"

class CountdownEventsManager {
 public:
  using EventPtr = WaitUtil::CountdownPtr;

  // Registration order; an id taken over by a new event keeps its place.
  std::vector<EventPtr> mCountdownEvents;
  // Real time (CoroutineMediator::RealNow) stamped when the app came back to the foreground;
  // the next update adds the real time since then to every real-time countdown. 0 = none.
  double mTimeBeforePause = 0;

  // A non-zero id already registered: the new event takes the old one's place and the old one
  // is dropped. The very same event registered again stays where it is. Else appended.
  EventPtr Register(EventPtr pEvent);
  // Removes the first event with this id (0 included).
  void UnRegister(int pId);
  void UnRegister(const EventPtr& pEvent);
  bool Contains(const EventPtr& pEvent) const;
  bool IsEmpty() const { return mCountdownEvents.empty(); }

  // One runner update, from the last countdown to the first: count game or real time; a true
  // breakCondition ends a countdown without a call, a time-out calls doSomething(overshoot);
  // an ended countdown restarts when autoRestart is set and is removed otherwise.
  void Update(float pGameDelta, float pRealDelta, double pRealNow);
};
