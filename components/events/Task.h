#pragma once
// The handle of one asynchronous service request. A request ends once: with a result, with a
// fault (one or more error texts) or cancelled; whoever runs the request ends it through its
// TaskCompletionSource, from any thread. The status is atomic, so the main thread can poll it
// every frame (WaitUtil::WaitTask, WaitForTask) while a worker thread finishes the request.
//
// A default-made handle stands for no request at all; it reads as faulted with "no task", so a
// waiter on it goes on at once instead of waiting for ever.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

// One reason a request failed. `code` is set when the service gave its own error code.
struct TaskError {
  std::string message;
  std::optional<int> code;
};

namespace task_detail {

struct SharedState {
  virtual ~SharedState() = default;
  // Ends the request once; later calls return false. `write` stores the outcome under the lock,
  // before the status becomes visible.
  template <class Write>
  bool Finish(TaskStatus status, Write&& write) {
    std::lock_guard<std::mutex> lock(mutex);
    if (this->status.load(std::memory_order_relaxed) != TaskStatus::Running) return false;
    write();
    this->status.store(status, std::memory_order_release);
    return true;
  }

  std::atomic<TaskStatus> status{TaskStatus::Running};
  mutable std::mutex mutex;
  std::vector<TaskError> errors;
};

template <class T>
struct ValueState : SharedState {
  std::optional<T> value;
};

template <class T>
using ValueOf = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

}  // namespace task_detail

// Untyped view of a request: its status and errors. Copies share the same request.
class TaskBase {
 public:
  TaskBase() = default;

  TaskStatus Status() const;
  // Ended in any way: success, fault or cancellation.
  bool IsCompleted() const { return Status() != TaskStatus::Running; }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
  // The fault's errors (empty unless faulted).
  std::vector<TaskError> Errors() const;
  // The fault's error texts, one per line; empty unless faulted.
  std::string Exception() const;
  // False for a default-made handle (no request).
  bool Valid() const { return state_ != nullptr; }

 protected:
  explicit TaskBase(std::shared_ptr<task_detail::SharedState> state) : state_(std::move(state)) {}
  std::shared_ptr<task_detail::SharedState> state_;
};

template <class T = void>
class TaskCompletionSource;

template <class T = void>
class Task : public TaskBase {
 public:
  using Value = task_detail::ValueOf<T>;
  Task() = default;

  // The result once completed successfully; a default value otherwise (check the status first).
  Value Result() const
    requires(!std::is_void_v<T>)
  {
    if (!state_) return Value{};
    auto* s = static_cast<task_detail::ValueState<Value>*>(state_.get());
    std::lock_guard<std::mutex> lock(s->mutex);
    return s->value ? *s->value : Value{};
  }

 private:
  friend class TaskCompletionSource<T>;
  explicit Task(std::shared_ptr<task_detail::ValueState<Value>> state)
      : TaskBase(std::move(state)) {}
};
