/*
 * Reads a request's shared state for its handle: the status without locking, the errors as a copy
 * made under the mutex, an absent state as faulted.
 */
#include "components/events/Task.h"

TaskStatus TaskBase::Status() const {
  if (!state_) return TaskStatus::Faulted;
  return state_->status.load(std::memory_order_acquire);
}

std::vector<TaskError> TaskBase::Errors() const {
  if (!state_) return {TaskError{"no task", std::nullopt}};
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->errors;
}

std::string TaskBase::Exception() const {
  std::string text;
  for (const TaskError& e : Errors()) {
    if (!text.empty()) text += '\n';
    text += e.message;
  }
  return text;
}
