// The page has one thread: a job is a browser timer, run between animation frames.
#include <emscripten/eventloop.h>

#include <map>

#include "platform/worker/Worker.h"

struct Worker::Impl {
  struct Timer {
    Impl* impl;
    uint64_t seq;
  };
  struct Pending {
    long id;
    Timer* timer;
    Job job;
  };
  std::map<uint64_t, Pending> pending;  // by posting order
  uint64_t nextSeq = 0;
  bool stop = false;

  static void Fire(void* user) {
    auto* t = static_cast<Timer*>(user);
    Impl* impl = t->impl;
    auto it = impl->pending.find(t->seq);
    delete t;
    if (it == impl->pending.end()) return;
    Job job = std::move(it->second.job);
    impl->pending.erase(it);
    job();
  }
};

Worker::Worker(std::string name, bool lockstep)
    : name_(std::move(name)), lockstep_(lockstep), impl_(std::make_unique<Impl>()) {}

Worker::~Worker() { Stop(false); }

void Worker::Post(Job job, double delaySeconds) {
  if (!job || impl_->stop) return;
  const uint64_t seq = impl_->nextSeq++;
  auto* timer = new Impl::Timer{impl_.get(), seq};
  const long id = emscripten_set_timeout(&Impl::Fire, delaySeconds > 0 ? delaySeconds * 1000.0 : 0.0, timer);
  impl_->pending.emplace(seq, Impl::Pending{id, timer, std::move(job)});
}

bool Worker::WaitIdle(double) {
  (void)lockstep_;  // the page cannot wait for its own timers: no lockstep on the web
  return impl_->pending.empty();
}

void Worker::Stop(bool runDue) {
  if (impl_->stop) return;
  impl_->stop = true;
  if (!runDue) abandoned_ = true;
  // Timers cannot be waited for on the page's own thread: the jobs run now or not at all.
  std::map<uint64_t, Impl::Pending> pending;
  pending.swap(impl_->pending);
  for (auto& entry : pending) {
    emscripten_clear_timeout(entry.second.id);
    delete entry.second.timer;
  }
  if (runDue)
    for (auto& entry : pending) entry.second.job();
}

bool Worker::OnWorkerThread() const { return true; }
