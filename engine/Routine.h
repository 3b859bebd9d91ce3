#pragma once
// Timed routines: C++20 coroutines that run one step per frame. A routine is owned by the
// scene object that started it and ends when it returns or when that object is destroyed.
//
//   engine::Routine FillLift() {
//     while (LoadTime > 0) { ...; co_await engine::NextFrame(); }
//     co_await engine::WaitEndOfFrame();
//   }
//
// Starting a routine runs it at once up to its first wait, as the game's rules expect
// ("its first step runs at once"). Every wait names its clock: WaitSeconds counts scaled game
// time, WaitRealSeconds counts real time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Coro.h"

namespace engine {

class Object;
struct RoutineState;

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, Frame, Seconds, RealSeconds, EndOfFrame, Until, Child };
  Kind kind = Kind::None;
  double remaining = 0;      // Seconds / RealSeconds
  int64_t sinceFrame = 0;    // frame in which the wait began
  int64_t sinceEndPass = 0;  // end-of-frame passes done when the wait began
  std::function<bool()> until;
  std::shared_ptr<RoutineState> child;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Object* owner = nullptr;
    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

  // `co_await child();` starts the child on the same owner and waits until it is done.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_ = nullptr;
};

// Shared by the scheduler and RoutineHandle.
struct RoutineState {
  Routine::Handle handle = nullptr;
  Object* owner = nullptr;
  std::weak_ptr<const int> ownerLife;
  bool running = false;
  bool done = false;
  bool killed = false;
  void DestroyFrame();
};

// Refers to a started routine, for stopping it; empty once it ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool Running() const;
  std::shared_ptr<RoutineState> State() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

// Awaitables. Each resumes the routine on a later frame.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();                       // the next frame
WaitAwaiter WaitSeconds(double seconds);       // scaled game time
WaitAwaiter WaitRealSeconds(double seconds);   // real time, whatever the time scale
WaitAwaiter WaitEndOfFrame();                  // after this frame's late update
WaitAwaiter WaitUntil(std::function<bool()> condition);  // checked once a frame

// Runs every started routine of one scene.
class RoutineRunner {
 public:
  ~RoutineRunner();
  RoutineHandle Start(Object* owner, Routine routine);
  void Stop(const RoutineHandle& h);
  void StopAllOf(const Object* owner);
  // Once a frame: resume routines whose wait is over (end-of-frame waits excluded).
  void ResumeReady();
  // After late update: resume routines waiting for the end of the frame.
  void ResumeEndOfFrame();
  std::size_t Count() const;
  void Clear();
  static int64_t EndPasses();

 private:
  static bool Ready(RoutineState& s);
  void Step(const std::shared_ptr<RoutineState>& s);
  void Prune();
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
