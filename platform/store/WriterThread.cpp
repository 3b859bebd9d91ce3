/*
 * Callers queue batches under a mutex, and one background thread swaps out the whole queue, merges
 * it and passes it to the commit callback with the lock released, so queuing never waits for a
 * commit. Progress is kept as running counts of batches added and finished, which the waiting
 * calls compare. The first failed commit is kept for good and refuses later batches.
 */
#include "platform/store/WriterThread.h"

#include <pthread.h>

#include <iterator>
#include <map>

namespace engine {

WriterThread::WriterThread(Commit commit) : commit_(std::move(commit)), thread_([this] { Run(); }) {}

WriterThread::~WriterThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool WriterThread::Add(Batch batch, std::string* why) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_.empty()) {
      if (why) *why = failure_;
      return false;
    }
    queue_.push_back(std::move(batch));
    ++added_;
  }
  // Set outside the lock because the writer thread never touches this flag; it lets a Wake with
  // nothing new return without locking.
  unwoken_ = true;
  return true;
}

void WriterThread::Wake() {
  if (!unwoken_) return;
  unwoken_ = false;
  bool parked;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
    addedAtWake_ = added_;
    parked = parked_;
  }
  // A writer that is not parked is busy or polling and sees woken_ by itself within about kPoll,
  // so the notify is skipped.
  if (parked) wake_.notify_one();
}

bool WriterThread::Flush(std::string* why) {
  unwoken_ = false;
  std::unique_lock<std::mutex> lock(mutex_);
  // Batches added during the wait do not extend it.
  const uint64_t target = added_;
  if (finished_ < target) {
    woken_ = true;
    addedAtWake_ = added_;
    wake_.notify_one();
    done_.wait(lock, [&] { return finished_ >= target; });
  }
  if (failure_.empty()) return true;
  if (why) *why = failure_;
  return false;
}

void WriterThread::AwaitWoken() {
  std::unique_lock<std::mutex> lock(mutex_);
  // With 3 batches added, a Wake, then 2 more, this waits for 3.
  const uint64_t target = addedAtWake_;
  done_.wait(lock, [&] { return finished_ >= target; });
}

uint64_t WriterThread::commits() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commits_;
}

void WriterThread::Run() {
#ifdef __linux__
  pthread_setname_np(pthread_self(), "lifter-save");  // as profilers and `top -H` show it
#endif
  using SteadyClock = std::chrono::steady_clock;
  SteadyClock::time_point lastWork = SteadyClock::now() - kLinger;  // sleep until the first Wake
  const auto ready = [&] { return stop_ || woken_; };
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!ready()) {
      if (SteadyClock::now() - lastWork < kLinger) {
        if (!wake_.wait_for(lock, kPoll, ready)) continue;
      } else {
        parked_ = true;
        wake_.wait(lock, ready);
      }
    }
    parked_ = false;
    woken_ = false;
    if (queue_.empty()) {
      // Stopping still drains the queue, as this is reached only once it is empty.
      if (stop_) return;  // everything is committed
      continue;
    }
    std::vector<Batch> taken;
    taken.swap(queue_);
    const bool broken = !failure_.empty();
    lock.unlock();

    bool ok = true;
    std::string why;
    if (!broken) {
      // Later batches win for a key they share with earlier ones, as the store's memory did.
      std::map<std::string, PrefValue> merged;
      // Batches {a=1, b=2} and {a=3} become one commit of a=3, b=2.
      for (Batch& b : taken)
        for (auto& [key, value] : b) merged[std::move(key)] = std::move(value);
      const Batch group(std::make_move_iterator(merged.begin()), std::make_move_iterator(merged.end()));
      ok = commit_(group, &why);
    }

    lock.lock();
    if (!broken) {
      if (ok)
        ++commits_;
      else
        failure_ = why.empty() ? std::string("the commit failed") : why;
    }
    // Batches dropped after a failure count too, otherwise Flush would wait forever.
    finished_ += taken.size();
    lastWork = SteadyClock::now();
    done_.notify_all();
  }
}

}  // namespace engine
