/*
 * Polls a list of events and removes those that have fired, with the list handling itself left to
 * EventList. Each event carries a registration number; Update notes it at the start of a pass and
 * compares it later, so callbacks are free to remove or re-register events meanwhile.
 */
#include "components/events/ConditionEventsManager.h"

#include <algorithm>
#include <cstdint>

#include "components/events/EventList.h"
#include "engine/Log.h"

ConditionEventsManager::EventPtr ConditionEventsManager::Register(EventPtr pEvent) {
  if (!pEvent) return pEvent;
  if (!pEvent->triggerCondition)
    engine::Log::Warning("ConditionEvent " + std::to_string(pEvent->id) +
                         " has no trigger condition: it will not fire until one is set");
  // The lambda returns a reference, so EventList can write the event's number as well as read it.
  return EventList::Register(mConditionEvents, std::move(pEvent), [](const EventPtr& e) -> uint64_t& { return e->mRegistration; });
}

void ConditionEventsManager::UnRegister(int pId) { EventList::UnRegister(mConditionEvents, pId); }
void ConditionEventsManager::UnRegister(const EventPtr& pEvent) { EventList::UnRegister(mConditionEvents, pEvent); }
bool ConditionEventsManager::Contains(const EventPtr& pEvent) const { return EventList::Contains(mConditionEvents, pEvent); }

void ConditionEventsManager::Update() {
  // Walk a copy, as the countdowns do: changes made by callbacks count from the next update.
  struct Entry {
    EventPtr event;
    uint64_t registration;
  };
  std::vector<Entry> pass;
  pass.reserve(mConditionEvents.size());
  for (const EventPtr& e : mConditionEvents) pass.push_back({e, e->mRegistration});
  auto stillListed = [this](const Entry& en) {
    // Membership alone would also accept an event that was removed and registered again during
    // this pass.
    return en.event->mRegistration == en.registration && Contains(en.event);
  };

  for (std::size_t i = pass.size(); i-- > 0;) {
    const Entry& en = pass[i];
    if (!stillListed(en)) continue;
    WaitUtil::ConditionEvent& e = *en.event;
    if (e.triggerCondition && e.triggerCondition()) {
      if (e.onTrigger) e.onTrigger();
      // If onTrigger registered the same event again, its number has changed and the new
      // registration is kept.
      if (stillListed(en)) UnRegister(en.event);
    } else if (e.onUpdate) {
      // Also reached by an event that has no condition yet.
      e.onUpdate();
    }
  }
}
