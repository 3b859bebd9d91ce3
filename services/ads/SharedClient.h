#pragma once
// The one shared instance of a client type: made on first use, dropped by Reset (a new launch).
#include <memory>

template <class T>
class SharedClient {
 public:
  static std::shared_ptr<T> Get() {
    std::shared_ptr<T>& s = Slot();
    if (!s) s = std::make_shared<T>();
    return s;
  }
  static void Reset() { Slot().reset(); }

 private:
  static std::shared_ptr<T>& Slot() {
    static std::shared_ptr<T> s;
    return s;
  }
};
