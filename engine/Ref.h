#pragma once
// A weak reference to a scene object or component: reads as null once its target is destroyed,
// so holders never touch freed objects.
#include <cstddef>
#include <memory>

namespace engine {

// Base of everything a Ref can point at: carries the life token that Refs watch.
class Lifetime {
 public:
  std::weak_ptr<const int> LifeToken() const { return life_; }
  bool Alive() const { return life_ != nullptr; }

 protected:
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->LifeToken();
  }
  T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const int> life_;
};

}  // namespace engine
