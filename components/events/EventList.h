#pragma once
// The registration rules the runner's countdown and condition lists share, over a list of
// shared event pointers (events carry `id` and `mRegistration`):
// - a non-zero id already listed: the new event takes the old one's place, the old is dropped;
// - the very same event registered again stays where it is (listed twice, it would run twice
//   a frame);
// - otherwise it is appended.
// Every registration bumps the event's registration count (`stamp(event)` returns it by
// reference), so an update pass can tell an event registered again during the pass from the one
// it started with.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace EventList {

inline uint64_t NextRegistration() {
  static uint64_t registrations = 0;  // shared by every list, so a cleared list sees events as new
  return ++registrations;
}

template <class Ptr>
bool Contains(const std::vector<Ptr>& list, const Ptr& event) {
  return std::find(list.begin(), list.end(), event) != list.end();
}

template <class Ptr, class Stamp>
Ptr Register(std::vector<Ptr>& list, Ptr event, Stamp stamp) {
  if (!event) return event;
  stamp(event) = NextRegistration();
  if (Contains(list, event)) return event;
  if (event->id != 0) {
    auto same = std::find_if(list.begin(), list.end(), [&](const Ptr& e) { return e->id == event->id; });
    if (same != list.end()) {
      *same = event;
      return event;
    }
  }
  list.push_back(event);
  return event;
}

// Removes the first event with this id (0 included).
template <class Ptr>
void UnRegister(std::vector<Ptr>& list, int id) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Ptr& e) { return e->id == id; });
  if (it != list.end()) list.erase(it);
}

template <class Ptr>
void UnRegister(std::vector<Ptr>& list, const Ptr& event) {
  auto it = std::find(list.begin(), list.end(), event);
  if (it != list.end()) list.erase(it);
}

}  // namespace EventList
