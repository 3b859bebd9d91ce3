// Faults the sanitizer and fuzz runs found, each kept as the smallest case that showed it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/worker/Worker.h"

namespace {

// AddressSanitizer, in the game started on a damaged save: the worker waited for its next job
// with a reference into its queue, and a job posted meanwhile moved the queue's storage; the
// woken thread then read the freed deadline (heap-use-after-free).
TEST(Regressions, AWorkerWaitingForALaterJobTakesNewJobsSafely) {
  Worker worker("regression");
  std::atomic<int> ran{0};
  worker.Post([&] { ++ran; }, 30.0);  // the thread now waits until this one is due
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (int i = 0; i < 64; ++i) worker.Post([&] { ++ran; }, 0.0);  // the queue grows while it waits
  EXPECT_TRUE(worker.WaitIdle(10.0));
  EXPECT_EQ(ran.load(), 64);
  worker.Stop(false);
  EXPECT_EQ(ran.load(), 64);
}

}  // namespace
