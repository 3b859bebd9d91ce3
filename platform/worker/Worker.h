#pragma once
// A background thread that runs posted jobs in the order they fall due (by real time; jobs due
// at the same moment in the order posted). The service devices run their slow or late work
// here so that nothing they do waits inside a frame.
//
// On the web, which has no threads in this build, the jobs run from the browser's timers on the
// page's thread: still outside the frame, so results are handed over the same way.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Worker {
 public:
  using Job = std::function<void()>;

  // In lockstep (the headless driver, which has no real time between its frames) a job posted
  // to run now has run, with what it posts to run now in turn, before Post returns: what the
  // game sets off in a frame is handed back in the same place every run.
  explicit Worker(std::string name, bool lockstep = false);
  ~Worker();  // Stop(false)
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs `job` once `delaySeconds` of real time have passed. Ignored once stopping.
  void Post(Job job, double delaySeconds = 0);
  // Blocks at most `maxSeconds` until no job is running and none is due. True when idle.
  // (Web: returns at once; the page's thread cannot wait for its own timers.)
  bool WaitIdle(double maxSeconds);
  // Ends the thread: with `runDue`, the jobs already due run first; later ones are dropped.
  // Never from one of its own jobs (it would wait for itself): the owner stops it.
  void Stop(bool runDue);
  // True once Stop(false) has begun: a long job (a network request) checks it to give up early.
  bool abandoned() const { return abandoned_.load(std::memory_order_acquire); }
  // Called from a job: is this the worker's own thread?
  bool OnWorkerThread() const;
  const std::string& name() const { return name_; }

 private:
  struct Impl;
  std::string name_;
  const bool lockstep_;
  std::atomic<bool> abandoned_{false};
  std::unique_ptr<Impl> impl_;
};
