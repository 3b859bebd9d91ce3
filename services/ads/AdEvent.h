#pragma once
// A multicast event of the ad layer: handlers are added and removed by the key Add returned and
// called in the order they were added. Raise walks a copy, so a handler that removes itself or
// another one, or adds one, changes only the next Raise. Main thread only.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Key = uint64_t;  // 0 is never a key

  Key Add(Handler handler) {
    if (!handler) return 0;
    const Key key = ++mLastKey;
    mHandlers.push_back({key, std::move(handler)});
    return key;
  }
  // False when the key is not subscribed (already removed, or 0).
  bool Remove(Key key) {
    for (auto it = mHandlers.begin(); it != mHandlers.end(); ++it) {
      if (it->key != key) continue;
      mHandlers.erase(it);
      return true;
    }
    return false;
  }
  bool Contains(Key key) const {
    for (const Entry& e : mHandlers)
      if (e.key == key) return true;
    return false;
  }
  void Clear() { mHandlers.clear(); }
  std::size_t Count() const { return mHandlers.size(); }

  // Without subscribers nothing happens.
  void Raise(Args... args) const {
    if (mHandlers.empty()) return;
    const std::vector<Entry> pass = mHandlers;
    for (const Entry& e : pass) e.handler(args...);
  }

 private:
  struct Entry {
    Key key;
    Handler handler;
  };
  std::vector<Entry> mHandlers;
  Key mLastKey = 0;
};
