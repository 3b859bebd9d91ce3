// The main-thread dispatcher and the ad results that travel through it from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "services/ServicesFixture.h"
#include "services/ads/RuntimeHelper.h"

namespace {

using Kind = FakeMediationSdk::Kind;

// Covers the queue that carries actions from any thread to the main thread, and the ad results
// that rely on it. Posting only queues an action; it runs when the main thread steps a frame, so
// the tests decide with Frames when a pass happens. The dispatcher lives in the scene and has to
// be created with Instance() before anything is posted, and it goes away with the scene. The ad
// tests send SDK notices from other threads and check how often, and on which thread, the callback
// runs.
class RuntimeHelperTest : public ServicesFixture {};

TEST_F(RuntimeHelperTest, ActionsPostedFromManyThreadsRunOnceEachOnTheMainThreadInOrder) {
  RuntimeHelper::Instance();
  const std::thread::id mainThread = std::this_thread::get_id();
  constexpr int kThreads = 4, kEach = 500;
  // Neither this map nor offMain needs a lock, because the actions touching them are meant to run
  // on the main thread alone; offMain counts any that do not.
  std::map<int, std::vector<int>> ran;  // thread -> values, in the order they ran
  int offMain = 0;
  // Holds the threads back until all have been created, so that their posts overlap.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread's number is copied since the loop changes it. The rest is shared by reference and
    // outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      while (!go.load()) {
      }
      for (int i = 0; i < kEach; ++i)
        RuntimeHelper::RunOnMainThread([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          ran[t].push_back(i);
        });
    });
  }
  go = true;
  // The main thread keeps stepping while the others post.
  for (int f = 0; f < 200; ++f) Frames(1);
  // After the joins all 2000 actions have been posted, so one more frame must empty the queue.
  for (std::thread& th : threads) th.join();
  Frames(1);

  EXPECT_EQ(offMain, 0);
  for (int t = 0; t < kThreads; ++t) {
    // Stops on a wrong count before the loop indexes the list. Order is checked within each thread
    // only; posts of different threads may interleave.
    ASSERT_EQ(ran[t].size(), static_cast<std::size_t>(kEach)) << "thread " << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(ran[t][i], i) << "thread " << t;
  }
  EXPECT_EQ(RuntimeHelper::PendingCount(), 0u);
}

TEST_F(RuntimeHelperTest, AnActionPostedWhileThePassRunsWaitsForTheNextFrame) {
  RuntimeHelper::Instance();
  std::vector<std::string> order;
  // A pass runs what was queued when it began. Otherwise an action that posts itself again would
  // keep the frame from ending.
  RuntimeHelper::RunOnMainThread([&] {
    order.push_back("first");
    RuntimeHelper::RunOnMainThread([&] { order.push_back("posted by first"); });
  });
  Frames(1);
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "posted by first"}));
}

TEST_F(RuntimeHelperTest, EmptyActionsAndActionsWithoutADispatcherAreRefusedWithALine) {
  // There is no dispatcher yet, and still only the empty action is reported, so that check comes
  // first.
  RuntimeHelper::RunOnMainThread(nullptr);
  EXPECT_EQ(LogCount("RunOnMainThread: action must not be empty"), 1);

  bool ran = false;
  RuntimeHelper::RunOnMainThread([&] { ran = true; });
  EXPECT_EQ(LogCount("Using RunOnMainThread without initializing Helper."), 1);

  // Dropped on another thread: told on the main thread once a dispatcher starts.
  RuntimeHelper::Instance();
  // The dispatcher goes with the scene, so the post from the other thread has nowhere to go. It is
  // counted, and the count is logged from the main thread after a new dispatcher starts.
  DestroyScene();
  std::thread([&] { RuntimeHelper::RunOnMainThread([&] { ran = true; }); }).join();
  scene = std::make_unique<engine::Scene>();
  engine::Scene::SetCurrent(scene.get());
  RuntimeHelper::Instance();
  Frames(2);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(engine::Log::Contains("1 action(s) from other threads were dropped"));
}

TEST_F(RuntimeHelperTest, ARewardReportedOnAnotherThreadReachesTheCallbackOnceOnTheMainThread) {
  StartBackend();
  StartAds();
  // Repeated because the interleaving of the two threads differs from round to round.
  for (int round = 0; round < 20; ++round) {
    sdk->readyRewarded.insert(kRewardUnit);
    std::vector<bool> results;
    std::thread::id calledOn;
    AdsHelper::ShowVideoRewardedAd("BootsAutoClick", [&](bool ok) {
      results.push_back(ok);
      calledOn = std::this_thread::get_id();
    });
    std::atomic<bool> sent{false};
    std::thread network([&] {
      sdk->Notify(Kind::RewardedDisplayed, kRewardUnit);
      sdk->Notify(Kind::RewardedReceivedReward, kRewardUnit);
      sdk->Notify(Kind::RewardedHidden, kRewardUnit);
      sdk->Notify(Kind::RewardedHidden, kRewardUnit);  // a repeated close
      // Set last, so the loop keeps stepping while notices arrive. Some may still be queued when
      // it ends, hence the extra frames after the join.
      sent = true;
    });
    while (!sent) Frames(1);
    network.join();
    Frames(3);
    // One entry holding true proves both that the reward counted and that the repeated close did
    // not call back again.
    ASSERT_EQ(results, std::vector<bool>{true}) << "round " << round;
    EXPECT_EQ(calledOn, std::this_thread::get_id());
  }
}

TEST_F(RuntimeHelperTest, ResultsReportedAfterTheSceneIsGoneAreDroppedSafely) {
  StartBackend();
  StartAds();
  sdk->readyRewarded.insert(kRewardUnit);
  bool called = false;
  AdsHelper::ShowVideoRewardedAd("Sell5x", [&](bool) { called = true; });
  sdk->Notify(Kind::RewardedReceivedReward, kRewardUnit);
  sdk->Notify(Kind::RewardedHidden, kRewardUnit);  // queued, never run: the scene goes first
  DestroyScene();
  std::thread([&] {
    sdk->Notify(Kind::RewardedHidden, kRewardUnit);
    sdk->Notify(Kind::InterstitialHidden, kInterUnit);
  }).join();
  // Covers both the notices queued before the scene went and those sent after it.
  EXPECT_EQ(RuntimeHelper::PendingCount(), 0u);

  // A new launch in the same process hears nothing of the old one.
  ServiceLaunch::Reset();
  // The old client has to be gone before StartAds makes a new one, or each notice would reach
  // both.
  EXPECT_EQ(sdk->ListenerCount(), 0u) << "the old client let go of the SDK";
  scene = std::make_unique<engine::Scene>();
  engine::Scene::SetCurrent(scene.get());
  StartAds();
  Frames(5);
  EXPECT_FALSE(called);
}

}  // namespace
