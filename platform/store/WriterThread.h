#pragma once
// Commits a store's batches on a thread of its own, so the game's thread never waits for the
// disk. Add only queues; Wake has the writer take everything queued; the batches taken together
// are merged into one commit: one transaction, so each of them still lands whole (a batch is
// never split across commits).
//
// Waking a sleeping thread costs the waker a system call (8-20 µs on a busy machine, more than
// all the rest of a save), so for a while after each commit the writer looks for work on its
// own every kPoll, and Wake then only leaves a note. After kLinger without work it sleeps until
// woken, and the first Wake after that pays for the call.
//
// Add, Wake and Flush are for the one thread that owns the store.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Prefs.h"

namespace engine {

class WriterThread {
 public:
  using Batch = std::vector<std::pair<std::string, PrefValue>>;
  static constexpr std::chrono::milliseconds kPoll{5};
  static constexpr std::chrono::milliseconds kLinger{1000};
  // Runs on the writer thread, once per commit; false (and *why) when nothing of it was kept.
  using Commit = std::function<bool(const Batch& batch, std::string* why)>;

  explicit WriterThread(Commit commit);
  // Commits everything queued, then stops.
  ~WriterThread();
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // Queues the batch and returns at once. False, with *why, once a commit has failed: from then
  // on nothing more is committed.
  bool Add(Batch batch, std::string* why);
  // Has the writer commit what is queued, within kPoll (nothing when nothing was added since
  // the last Wake).
  void Wake();
  // Waits until every batch added so far has been committed, waking the writer at once; false
  // as for Add.
  bool Flush(std::string* why);
  // Waits, without hurrying the writer, until every batch woken so far has been committed
  // (benchmarks: how long a save takes to reach the disk).
  void AwaitWoken();
  // Commits made so far (each holds one or more batches).
  uint64_t commits() const;

 private:
  void Run();

  Commit commit_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // to the writer: work to do, or stop
  std::condition_variable done_;  // to Flush: a commit has ended
  std::vector<Batch> queue_;
  uint64_t added_ = 0;     // batches queued so far
  uint64_t finished_ = 0;  // of them, committed (or dropped after a failure)
  uint64_t commits_ = 0;
  bool unwoken_ = false;  // batches added since the last Wake (the owner's thread only)
  uint64_t addedAtWake_ = 0;  // added_ at the last Wake
  bool woken_ = false;        // the writer is to take the queue
  bool parked_ = true;        // the writer sleeps until notified (else it polls)
  bool stop_ = false;
  std::string failure_;  // the first failed commit's reason
  std::thread thread_;   // last: it starts once everything above exists
};

}  // namespace engine
