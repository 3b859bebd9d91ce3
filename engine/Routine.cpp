/*
 * Runs a scene's coroutines step by step, with one shared RoutineState per started routine. Start
 * takes the frame out of the Routine, lists its state and resumes it at once; a co_await in the
 * body then leaves a RoutineWait in the promise, which Ready or ResumeEndOfFrame tests before Step
 * resumes the body again. Ended routines are marked done but stay listed until Prune runs after a
 * pass, so indices hold while a routine starts or stops others.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace engine {

namespace {
int64_t g_endPasses = 0;
}

// Rethrows to learn the exception's type, then logs and swallows it. The coroutine goes on to its
// final suspend point like one that returned, so Step frees it and a waiting parent carries on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine threw: ") + e.what());
  } catch (...) {
    Log::Error("routine threw an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) {
  Object* owner = parent.promise().owner;
  if (!owner) return false;
  RoutineHandle child = owner->StartRoutine(std::move(*this));
  auto state = child.State();
  if (!state || state->done) return false;  // finished at once: carry on without a frame
  // The shared pointer keeps the child's done flag readable after Prune has dropped the child from
  // the list.
  parent.promise().wait =
      RoutineWait{RoutineWait::Kind::Child, 0, Time::frameCount(), g_endPasses, {}, state};
  return true;
}

void RoutineState::DestroyFrame() {
  if (handle) {
    handle.destroy();
    handle = nullptr;
  }
  done = true;
}

bool RoutineHandle::Running() const {
  auto s = state_.lock();
  return s && !s->done && !s->killed;
}

int64_t RoutineRunner::EndPasses() { return g_endPasses; }

// Stamped here, not in the factories below, so that the wait counts from the moment of suspension.
void WaitAwaiter::await_suspend(Routine::Handle h) {
  wait.sinceFrame = Time::frameCount();
  wait.sinceEndPass = g_endPasses;
  h.promise().wait = std::move(wait);
}

WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::Frame, 0, 0, 0, {}, {}}}; }
WaitAwaiter WaitSeconds(double s) {
  return {RoutineWait{RoutineWait::Kind::Seconds, s, 0, 0, {}, {}}};
}
WaitAwaiter WaitRealSeconds(double s) {
  return {RoutineWait{RoutineWait::Kind::RealSeconds, s, 0, 0, {}, {}}};
}
WaitAwaiter WaitEndOfFrame() {
  return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0, 0, 0, {}, {}}};
}
WaitAwaiter WaitUntil(std::function<bool()> c) {
  return {RoutineWait{RoutineWait::Kind::Until, 0, 0, 0, std::move(c), {}}};
}

RoutineRunner::~RoutineRunner() { Clear(); }

RoutineHandle RoutineRunner::Start(Object* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  h.promise().owner = owner;
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->owner = owner;
  if (owner) s->ownerLife = owner->LifeToken();
  routines_.push_back(s);
  Step(s);
  return RoutineHandle(s);
}

// A frame cannot be destroyed while it executes, so a routine stopped during its own step is
// marked killed, and Step frees it once the body suspends or ends.
void RoutineRunner::Stop(const RoutineHandle& h) {
  auto s = h.State();
  if (!s || s->done) return;
  s->killed = true;
  if (!s->running) s->DestroyFrame();
}

void RoutineRunner::StopAllOf(const Object* owner) {
  for (auto& s : routines_) {
    if (s->owner != owner || s->done) continue;
    s->killed = true;
    if (!s->running) s->DestroyFrame();
  }
}

bool RoutineRunner::Ready(RoutineState& s) {
  RoutineWait& w = s.handle.promise().wait;
  const int64_t frame = Time::frameCount();
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::Frame: return frame > w.sinceFrame;
    case RoutineWait::Kind::Seconds:
      if (frame <= w.sinceFrame) return false;
      w.remaining -= Time::deltaTime();
      return w.remaining <= 0;
    case RoutineWait::Kind::RealSeconds:
      if (frame <= w.sinceFrame) return false;
      w.remaining -= Time::unscaledDeltaTime();
      return w.remaining <= 0;
    case RoutineWait::Kind::EndOfFrame: return false;
    case RoutineWait::Kind::Until: return frame > w.sinceFrame && (!w.until || w.until());
    case RoutineWait::Kind::Child: return !w.child || w.child->done;
  }
  return true;
}

void RoutineRunner::Step(const std::shared_ptr<RoutineState>& s) {
  if (s->done || !s->handle) return;
  // Without an owner the token is empty and reports expired too, hence the second test.
  if (s->ownerLife.expired() && s->owner) {
    s->DestroyFrame();
    return;
  }
  s->handle.promise().wait = RoutineWait{};
  s->running = true;
  s->handle.resume();
  s->running = false;
  // The final suspend keeps a finished frame alive so that done() can be read; it has to be freed
  // here.
  if (s->killed || s->handle.done()) s->DestroyFrame();
}

// Both passes look at every routine and resume few: a routine is held (its count taken, an
// atomic step) only while it runs or ends, which may start or stop others.
void RoutineRunner::ResumeReady() {
  const std::size_t n = routines_.size();  // routines started during this pass wait a frame
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done) continue;
    if (s->owner && s->ownerLife.expired()) {
      const std::shared_ptr<RoutineState> held = routines_[i];
      held->DestroyFrame();
      continue;
    }
    if (Ready(*s)) {
      // A copy, since Step takes a reference and a routine started meanwhile may reallocate the
      // vector.
      const std::shared_ptr<RoutineState> held = routines_[i];
      Step(held);
    }
  }
  Prune();
}

void RoutineRunner::ResumeEndOfFrame() {
  const int64_t pass = g_endPasses++;  // waits begun during this pass belong to the next one
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done || !s->handle) continue;
    const RoutineWait& w = s->handle.promise().wait;
    // With the counter at 5 on entry, pass is 5 and the counter becomes 6: a wait begun earlier in
    // the frame holds 5 and is resumed, one begun during this pass holds 6 and stays.
    if (w.kind == RoutineWait::Kind::EndOfFrame && w.sinceEndPass <= pass) {
      const std::shared_ptr<RoutineState> held = routines_[i];
      Step(held);
    }
  }
  Prune();
}

// Closes the gaps in place and keeps the survivors in order, which is the order of resuming.
void RoutineRunner::Prune() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i]->done) continue;
    if (out != i) routines_[out] = std::move(routines_[i]);
    ++out;
  }
  routines_.resize(out);
}

std::size_t RoutineRunner::Count() const {
  std::size_t n = 0;
  for (auto& s : routines_) n += s->done ? 0 : 1;
  return n;
}

// Ignores the running flag, unlike Stop, so it must not be called from inside a routine.
void RoutineRunner::Clear() {
  for (auto& s : routines_) s->DestroyFrame();
  routines_.clear();
}

}  // namespace engine
