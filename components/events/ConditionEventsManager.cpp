#include "components/events/ConditionEventsManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/Log.h"

namespace {
uint64_t g_registrations = 0;
}  // namespace

ConditionEventsManager::EventPtr ConditionEventsManager::Register(EventPtr pEvent) {
  if (!pEvent) return pEvent;
  if (!pEvent->triggerCondition)
    engine::Log::Warning("ConditionEvent " + std::to_string(pEvent->id) +
                         " has no trigger condition: it will not fire until one is set");
  pEvent->mRegistration = ++g_registrations;
  if (Contains(pEvent)) return pEvent;
  if (pEvent->id != 0) {
    auto same = std::find_if(mConditionEvents.begin(), mConditionEvents.end(),
                             [&](const EventPtr& e) { return e->id == pEvent->id; });
    if (same != mConditionEvents.end()) {
      *same = pEvent;
      return pEvent;
    }
  }
  mConditionEvents.push_back(pEvent);
  return pEvent;
}

void ConditionEventsManager::UnRegister(int pId) {
  auto it = std::find_if(mConditionEvents.begin(), mConditionEvents.end(),
                         [&](const EventPtr& e) { return e->id == pId; });
  if (it != mConditionEvents.end()) mConditionEvents.erase(it);
}

void ConditionEventsManager::UnRegister(const EventPtr& pEvent) {
  auto it = std::find(mConditionEvents.begin(), mConditionEvents.end(), pEvent);
  if (it != mConditionEvents.end()) mConditionEvents.erase(it);
}

bool ConditionEventsManager::Contains(const EventPtr& pEvent) const {
  return std::find(mConditionEvents.begin(), mConditionEvents.end(), pEvent) !=
         mConditionEvents.end();
}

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
    return en.event->mRegistration == en.registration && Contains(en.event);
  };

  for (std::size_t i = pass.size(); i-- > 0;) {
    const Entry& en = pass[i];
    if (!stillListed(en)) continue;
    WaitUtil::ConditionEvent& e = *en.event;
    if (e.triggerCondition && e.triggerCondition()) {
      if (e.onTrigger) e.onTrigger();
      if (stillListed(en)) UnRegister(en.event);
    } else if (e.onUpdate) {
      e.onUpdate();
    }
  }
}
