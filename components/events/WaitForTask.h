#pragma once
// A wait for timed routines: `co_await WaitForTask(task);` keeps the routine waiting while the
// task runs (checked once a frame) and goes on once it has ended in any way. A faulted task's
// error text is logged as an error first (LogException; override it to report elsewhere).
#include <string>
#include <utility>

#include "components/events/Task.h"
#include "engine/Routine.h"

namespace Utilities::Service::RFirebase {

class WaitForTask {
 public:
  explicit WaitForTask(TaskBase pTask) : mTask(std::move(pTask)) {}
  virtual ~WaitForTask() = default;

  bool keepWaiting() const { return !mTask.IsCompleted(); }
  const TaskBase& task() const { return mTask; }

  // An ended task lets the routine go on in the same step.
  bool await_ready() const noexcept { return !keepWaiting(); }
  void await_suspend(engine::Routine::Handle pRoutine) const;
  void await_resume() const;

 protected:
  virtual void LogException(const std::string& pText) const;

 private:
  TaskBase mTask;
};

}  // namespace Utilities::Service::RFirebase
