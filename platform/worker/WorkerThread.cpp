#include <chrono>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "platform/worker/Worker.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kLockstepSeconds = 2.0;  // a job that takes longer is not waited for

struct Entry {
  Clock::time_point due;
  uint64_t seq;
  Worker::Job job;
  // The earliest (then the first posted) on top.
  bool operator<(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
};
}  // namespace

struct Worker::Impl {
  std::mutex mutex;
  std::condition_variable wake;  // new job, or stop
  std::condition_variable idle;  // a job ended or the thread went to wait
  std::priority_queue<Entry> queue;
  uint64_t nextSeq = 0;
  bool running = false;  // a job is running now
  bool stop = false;
  bool runDueOnStop = false;
  Clock::time_point stopAt;
  std::thread thread;

  bool IdleLocked(Clock::time_point now) const { return !running && (queue.empty() || queue.top().due > now); }

  void Loop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      const Clock::time_point now = Clock::now();
      if (stop) {
        // Only what was due when Stop was asked runs; the rest is dropped with the queue.
        if (!runDueOnStop || queue.empty() || queue.top().due > stopAt) break;
      }
      if (!queue.empty() && queue.top().due <= now) {
        Job job = std::move(const_cast<Entry&>(queue.top()).job);
        queue.pop();
        running = true;
        lock.unlock();
        job();
        job = nullptr;  // the job's captures go before the lock is taken again
        lock.lock();
        running = false;
        idle.notify_all();
        continue;
      }
      idle.notify_all();
      if (stop) break;
      if (queue.empty())
        wake.wait(lock);
      else {
        // A copy: wait_until reads its deadline again after waking, when a Post meanwhile may
        // have moved the queue's storage.
        const Clock::time_point due = queue.top().due;
        wake.wait_until(lock, due);
      }
    }
    while (!queue.empty()) queue.pop();
    running = false;
    idle.notify_all();
  }
};

Worker::Worker(std::string name, bool lockstep)
    : name_(std::move(name)), lockstep_(lockstep), impl_(std::make_unique<Impl>()) {
  impl_->thread = std::thread([this] { impl_->Loop(); });
}

Worker::~Worker() { Stop(false); }

void Worker::Post(Job job, double delaySeconds) {
  if (!job) return;
  const auto delay = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0.0));
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->stop) return;
    impl_->queue.push(Entry{Clock::now() + delay, impl_->nextSeq++, std::move(job)});
  }
  impl_->wake.notify_one();
  if (lockstep_ && delaySeconds <= 0 && !OnWorkerThread()) WaitIdle(kLockstepSeconds);
}

bool Worker::WaitIdle(double maxSeconds) {
  if (OnWorkerThread()) return false;  // it would wait for itself
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxSeconds));
  std::unique_lock<std::mutex> lock(impl_->mutex);
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (impl_->IdleLocked(now) || impl_->stop) return impl_->IdleLocked(now);
    if (now >= deadline) return false;
    // A job falling due while we wait wakes nobody here: look again in a moment.
    impl_->idle.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(5)));
  }
}

void Worker::Stop(bool runDue) {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->stop) {
      impl_->stop = true;
      impl_->runDueOnStop = runDue;
      impl_->stopAt = Clock::now();
    }
  }
  if (!runDue) abandoned_.store(true, std::memory_order_release);
  impl_->wake.notify_all();
  if (impl_->thread.joinable() && impl_->thread.get_id() != std::this_thread::get_id()) impl_->thread.join();
}

bool Worker::OnWorkerThread() const { return impl_->thread.get_id() == std::this_thread::get_id(); }
