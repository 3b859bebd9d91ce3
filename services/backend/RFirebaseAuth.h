#pragma once
// The account-service wrapper. This game signs nobody in: every operation is inert, `logged`
// stays false, and the asynchronous ones complete at once with false.
#include <functional>

class RFirebaseAuth {
 public:
  void Initialize() {}
  bool logged() const { return false; }

  void SignInAnonymously(const std::function<void(bool)>& pOnFinished) { Finish(pOnFinished); }
  void SignOut() {}
  void Reauthenticate(const std::function<void(bool)>& pOnFinished) { Finish(pOnFinished); }
  void Link(const std::function<void(bool)>& pOnFinished) { Finish(pOnFinished); }
  void Unlink(const std::function<void(bool)>& pOnFinished) { Finish(pOnFinished); }
  void Delete(const std::function<void(bool)>& pOnFinished) { Finish(pOnFinished); }

 private:
  static void Finish(const std::function<void(bool)>& f) {
    if (f) f(false);
  }
};
