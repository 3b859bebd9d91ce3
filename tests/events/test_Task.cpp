/*
 * Checks that a request ends exactly once, whichever ending or thread comes first, and that a
 * callback waiting for it runs later, on the main thread. A TaskCompletionSource is the side that
 * ends the request; the Task it hands out reads status, result and errors from the same request.
 * WaitUtil::WaitTask leaves the watching to the runner's updates, so after a request ends a test
 * must still run a frame before its callback is due.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "components/events/Task.h"
#include "components/events/TaskCompletionSource.h"
#include "components/events/WaitUtil.h"
#include "events/EventsFixture.h"

namespace {

TEST(TaskTest, TheFirstEndingWinsAndLaterOnesChangeNothing) {
  TaskCompletionSource<int> ok;
  EXPECT_FALSE(ok.GetTask().IsCompleted());
  // Each Set call returns whether it was the one that ended the request, which the racing test
  // below relies on to find its winner.
  EXPECT_TRUE(ok.SetResult(42));
  EXPECT_FALSE(ok.SetException("late fault"));
  EXPECT_FALSE(ok.SetCanceled());
  EXPECT_FALSE(ok.SetResult(7));
  EXPECT_EQ(ok.GetTask().Status(), TaskStatus::RanToCompletion);
  EXPECT_EQ(ok.GetTask().Result(), 42);
  EXPECT_EQ(ok.GetTask().Exception(), "");

  TaskCompletionSource<std::string> faulted;
  // Exception() joins the messages in order with a line break; the optional code, here 14 on the
  // second error, is found through Errors().
  EXPECT_TRUE(faulted.SetException({{"no network", std::nullopt}, {"token refused", 14}}));
  EXPECT_FALSE(faulted.SetResult("late"));
  Task<std::string> f = faulted.GetTask();
  EXPECT_TRUE(f.IsCompleted());
  EXPECT_TRUE(f.IsFaulted());
  EXPECT_EQ(f.Result(), "") << "no result from a faulted request";
  EXPECT_EQ(f.Exception(), "no network\ntoken refused");
  ASSERT_EQ(f.Errors().size(), 2u);
  EXPECT_EQ(f.Errors()[1].code, 14);

  TaskCompletionSource<> canceled;
  EXPECT_TRUE(canceled.SetCanceled());
  EXPECT_FALSE(canceled.SetResult());
  EXPECT_TRUE(canceled.GetTask().IsCanceled());
  EXPECT_TRUE(canceled.GetTask().IsCompleted());

  TaskCompletionSource<> nameless;
  nameless.SetException(std::vector<TaskError>{});
  EXPECT_EQ(nameless.GetTask().Exception(), "unknown error") << "a fault always says why";

  // A default-made task belongs to no source. It counts as faulted and so as ended, because
  // nothing could ever end it later.
  const Task<> none;
  EXPECT_FALSE(none.Valid());
  EXPECT_TRUE(none.IsFaulted()) << "no request cannot be waited for";
  EXPECT_EQ(none.Exception(), "no task");
}

TEST(TaskTest, RacingThreadsEndARequestExactlyOnceAndTheResultIsVisible) {
  // A race shows up only in some interleavings, so one round would prove little.
  for (int round = 0; round < 200; ++round) {
    TaskCompletionSource<std::vector<int>> source;
    Task<std::vector<int>> task = source.GetTask();
    std::atomic<int> winners{0};
    std::atomic<int> winner{-1};
    // The threads spin on this gate so that they all try at nearly the same moment and not in the
    // order they were created.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      // t is captured by value because the loop changes it while the threads are running.
      threads.emplace_back([&, t] {
        while (!go.load()) {
        }
        bool won = false;
        switch (t) {
          case 0: won = source.SetResult({1, 2, 3}); break;
          case 1: won = source.SetException("fault"); break;
          case 2: won = source.SetCanceled(); break;
          default: won = source.SetResult({9}); break;
        }
        if (won) {
          ++winners;
          winner = t;
        }
      });
    }
    go = true;
    while (!task.IsCompleted()) {
    }
    // Read right after the flag turns, while the other threads may still be trying.
    const TaskStatus status = task.Status();
    // Copied before the joins on purpose: join synchronizes the threads by itself and would hide a
    // result published later than the completed flag.
    const std::vector<int> value = task.Result();
    for (auto& th : threads) th.join();
    // Read after the joins, since the winning thread ends the task first and raises the counter a
    // little later.
    ASSERT_EQ(winners.load(), 1);
    switch (winner.load()) {
      case 0: EXPECT_EQ(value, (std::vector<int>{1, 2, 3})); break;
      case 1: EXPECT_EQ(status, TaskStatus::Faulted); break;
      case 2: EXPECT_EQ(status, TaskStatus::Canceled); break;
      default: EXPECT_EQ(value, (std::vector<int>{9})); break;
    }
  }
}

using WaitTaskTest = EventsFixture;

TEST_F(WaitTaskTest, CallsBackInTheFirstUpdateAfterAnyEndingNeverAtOnce) {
  struct Case {
    const char* what;
    void (*end)(TaskCompletionSource<int>&);
  };
  const Case cases[] = {
      {"success", [](TaskCompletionSource<int>& s) { s.SetResult(1); }},
      {"fault", [](TaskCompletionSource<int>& s) { s.SetException("offline"); }},
      {"cancel", [](TaskCompletionSource<int>& s) { s.SetCanceled(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Already ended when the wait begins.
    TaskCompletionSource<int> done;
    c.end(done);
    int calls = 0;
    Task<int> returned = WaitUtil::WaitTask(done.GetTask(), [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "not synchronously";
    // WaitTask hands back the task it was given, so a caller can start the wait and keep the task
    // in one expression.
    EXPECT_EQ(returned.Status(), done.GetTask().Status());
    Frames(1);
    EXPECT_EQ(calls, 1);

    // Ends while waited for.
    TaskCompletionSource<int> later;
    calls = 0;
    WaitUtil::WaitTask(later.GetTask(), [&] { ++calls; });
    Frames(5);
    EXPECT_EQ(calls, 0);
    // Ending the request runs no callback by itself; the runner notices it in its next update.
    c.end(later);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    // Further updates must not call again for a task that stays completed.
    Frames(3);
    EXPECT_EQ(calls, 1);
  }
  EXPECT_FALSE(Runner()->IsWorking());
}

TEST_F(WaitTaskTest, ARequestEndedOnAWorkerThreadContinuesOnTheMainThread) {
  const std::thread::id main = std::this_thread::get_id();
  TaskCompletionSource<std::string> source;
  std::thread::id calledOn;
  std::string result;
  // The callback owns a copy of the task and reads the result from it. It runs inside Frames on
  // this thread, so the loop below can read result without a lock.
  WaitUtil::WaitTask(source.GetTask(), [&, task = source.GetTask()] {
    calledOn = std::this_thread::get_id();
    result = task.Result();
  });
  std::thread worker([&] { source.SetResult("token"); });
  // Frames keep polling while the worker runs; a generous wall-clock limit, not a timing test.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (result.empty() && std::chrono::steady_clock::now() < limit) Frames(1);
  // Joined before the checks, and also when the limit is reached: destroying a std::thread that is
  // still joinable terminates the program.
  worker.join();
  EXPECT_EQ(result, "token");
  EXPECT_EQ(calledOn, main);
}

TEST_F(WaitTaskTest, WaitingForNoRequestCallsBackInsteadOfWaitingForever) {
  int calls = 0;
  // The empty task already counts as ended, so the runner calls back in its next update and keeps
  // nothing pending.
  WaitUtil::WaitTask(Task<>(), [&] { ++calls; });
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Runner()->IsWorking());
}

}  // namespace
