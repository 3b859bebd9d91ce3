#pragma once
// Holds the registered condition events, in registration order, and tests them once per runner
// update.
#include <vector>

#include "components/events/WaitUtil.h"

class ConditionEventsManager {
 public:
  using EventPtr = WaitUtil::ConditionPtr;

  std::vector<EventPtr> mConditionEvents;

  // Same rules as CountdownEventsManager::Register.
  EventPtr Register(EventPtr pEvent);
  void UnRegister(int pId);
  void UnRegister(const EventPtr& pEvent);
  bool Contains(const EventPtr& pEvent) const;
  bool IsEmpty() const { return mConditionEvents.empty(); }

  // One runner update, from the last event to the first: a true triggerCondition invokes
  // onTrigger and removes the event; otherwise onUpdate runs. An event without a
  // triggerCondition keeps waiting.
  void Update();
};
