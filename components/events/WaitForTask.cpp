/*
 * Joins a task to the engine's routines: a suspended routine continues through a polled wait on
 * the task's status, and a fault is logged as it resumes.
 */
#include "components/events/WaitForTask.h"

#include "engine/Log.h"

namespace Utilities::Service::RFirebase {

void WaitForTask::await_suspend(engine::Routine::Handle pRoutine) const {
  engine::WaitUntil([task = mTask] { return task.IsCompleted(); }).await_suspend(pRoutine);
}

void WaitForTask::await_resume() const {
  if (mTask.IsFaulted()) LogException(mTask.Exception());
}

void WaitForTask::LogException(const std::string& pText) const { engine::Log::Error(pText); }

}  // namespace Utilities::Service::RFirebase
