#pragma once
// The producer side of a Task: the code that runs a service request ends it here, from any
// thread. The first ending wins; later ones are ignored and return false.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/events/Task.h"

template <class T>
class TaskCompletionSource {
 public:
  using Value = typename Task<T>::Value;

  TaskCompletionSource() : state_(std::make_shared<task_detail::ValueState<Value>>()) {}

  // The request this source ends; copies share it.
  Task<T> GetTask() const { return Task<T>(state_); }

  bool SetResult(Value value)
    requires(!std::is_void_v<T>)
  {
    return state_->Finish(TaskStatus::RanToCompletion,
                          [&] { state_->value.emplace(std::move(value)); });
  }
  bool SetResult()
    requires std::is_void_v<T>
  {
    return state_->Finish(TaskStatus::RanToCompletion, [&] { state_->value.emplace(); });
  }
  bool SetException(std::string message) {
    return SetException(std::vector<TaskError>{TaskError{std::move(message), std::nullopt}});
  }
  // A fault must say why: an empty list is recorded as one "unknown error".
  bool SetException(std::vector<TaskError> errors) {
    if (errors.empty()) errors.push_back(TaskError{"unknown error", std::nullopt});
    return state_->Finish(TaskStatus::Faulted, [&] { state_->errors = std::move(errors); });
  }
  bool SetCanceled() {
    return state_->Finish(TaskStatus::Canceled, [] {});
  }

 private:
  std::shared_ptr<task_detail::ValueState<Value>> state_;
};
