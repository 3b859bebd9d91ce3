/*
 * Steps coroutines and task waits frame by frame and checks exactly when each one goes on. The
 * small routines report through pointers to locals of the test that starts them, so progress shows
 * without touching the coroutine. CoroutineUtil starts them on the runner's object, and a
 * routine's first step runs inside StartCoroutine; what follows a real suspension needs Frames or
 * FramesUntil to move the engine on. Those locals therefore have to outlive the routine, or the
 * routine has to be stopped first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/events/CoroutineMediator.h"
#include "components/events/CoroutineUtil.h"
#include "components/events/TaskCompletionSource.h"
#include "components/events/WaitForTask.h"
#include "components/events/WaitUtil.h"
#include "components/events/Yielders.h"
#include "engine/Object.h"
#include "events/EventsFixture.h"

namespace {

using Utilities::Service::RFirebase::WaitForTask;
using CoroutineUtilTest = EventsFixture;

// The loop has no end of its own, so a test has to stop this routine from outside.
engine::Routine Steps(std::vector<int>* log) {
  for (int i = 1;; ++i) {
    log->push_back(i);
    co_await engine::NextFrame();
  }
}

TEST_F(CoroutineUtilTest, RoutinesRunOnTheRunnerWhateverTheCallersStateAndStopOnRequest) {
  std::vector<int> log;
  engine::Object* caller = scene->CreateObject("panel");
  caller->SetActive(false);
  engine::RoutineHandle h = CoroutineUtil::StartCoroutine(Steps(&log));
  EXPECT_EQ(log, (std::vector<int>{1})) << "the first step runs at once";
  ASSERT_TRUE(h.Running());
  EXPECT_EQ(h.State()->owner, Runner()->object());
  // The routine belongs to the runner, so losing the caller must not end it: the two frames below
  // still add 2 and 3.
  scene->Destroy(caller);
  Frames(2);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  CoroutineUtil::StopCoroutine(h);
  EXPECT_FALSE(h.Running());
  Frames(2);
  EXPECT_EQ(log.size(), 3u);
  CoroutineUtil::StopCoroutine(h);                       // finished: nothing
  CoroutineUtil::StopCoroutine(engine::RoutineHandle());  // none: nothing
}

engine::Routine RealWait(float seconds, bool* done) {
  co_await CoroutineUtil::WaitForRealSeconds(seconds);
  *done = true;
}

engine::Routine CachedWait(float seconds, bool* done) {
  co_await Yielders::Get(seconds);
  *done = true;
}

TEST_F(CoroutineUtilTest, RealSecondWaitsIgnoreTheTimeScaleAndCachedWaitsFollowIt) {
  struct Case {
    const char* what;
    bool real;
    float timeScale;
    // One second is about 60 frames. At time scale 4 a game-time wait needs a quarter of a real
    // second, so 15 frames, while a real-time wait stays at 60.
    int frames;  // -1 = never
  };
  const Case cases[] = {
      {"real, paused game", true, 0.0f, 60},
      {"real, fast game", true, 4.0f, 60},
      {"game, normal", false, 1.0f, 60},
      {"game, fast", false, 4.0f, 15},
      {"game, paused", false, 0.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Time::Reset();
    engine::Time::SetTimeScale(c.timeScale);
    Frames(10);  // start-up time already passed must not count
    bool done = false;
    CoroutineUtil::StartCoroutine(c.real ? RealWait(1.0f, &done) : CachedWait(1.0f, &done));
    // The limit gives the paused case an end; it is five times the longest finite wait in the
    // table.
    const int frames = FramesUntil([&] { return done; }, 300);
    if (c.frames < 0) {
      EXPECT_FALSE(done);
    } else {
      EXPECT_TRUE(done);
      // Summed float steps can reach the second one frame early or late.
      EXPECT_NEAR(frames, c.frames, 1);
    }
    // The paused case is still suspended here and holds a pointer to this round's done, so it must
    // be stopped before done goes out of scope.
    Runner()->StopAllCoroutines();
  }
}

TEST_F(CoroutineUtilTest, YieldersHandOutOneSharedInstructionPerDuration) {
  // The reference is held across later Get calls, so the cache may add entries but must not move
  // the ones it has handed out.
  const WaitForSeconds& half = Yielders::Get(0.5f);
  EXPECT_EQ(&Yielders::Get(0.5f), &half);
  EXPECT_NE(&Yielders::Get(0.25f), &half);
  EXPECT_EQ(half.seconds(), 0.5f);
  EXPECT_EQ(&Yielders::Get(0.5f), &half) << "still the same after the cache grew";
  EXPECT_EQ(&Yielders::EndOfFrame(), &Yielders::EndOfFrame());
  EXPECT_EQ(&Yielders::FixedUpdate(), &Yielders::FixedUpdate());
}

engine::Routine AtEndOfFrame(std::vector<std::string>* log) {
  // Leaves the immediate step of StartCoroutine, so that all three log entries fall into the one
  // frame the test runs.
  co_await engine::NextFrame();
  log->push_back("routine resumed");
  co_await Yielders::EndOfFrame();
  log->push_back("end of frame");
}

TEST_F(CoroutineUtilTest, EndOfFrameWaitComesAfterTheRunnersUpdate) {
  std::vector<std::string> log;
  CoroutineUtil::StartCoroutine(AtEndOfFrame(&log));
  // Queued work runs in the runner's update, which marks that moment between the routine's resume
  // and the end of the frame.
  WaitUtil::Enqueue([&] { log.push_back("runner"); });
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"routine resumed", "runner", "end of frame"}));
}

class RecordingWait : public WaitForTask {
 public:
  RecordingWait(TaskBase task, std::vector<std::string>* out)
      : WaitForTask(std::move(task)), out(out) {}

 protected:
  // Takes the place of the default error line, so a test can compare the exact texts. The method
  // is const, yet may append, because only the pointer is const and not the vector behind it.
  void LogException(const std::string& pText) const override { out->push_back(pText); }

 private:
  std::vector<std::string>* out;
};

engine::Routine AwaitTask(TaskBase task, std::vector<std::string>* reported, bool* done) {
  // The temporary wait object lives in the coroutine's frame until the co_await is over, so it can
  // be polled across frames.
  co_await RecordingWait(std::move(task), reported);
  *done = true;
}

engine::Routine AwaitTaskDefaultLog(TaskBase task, bool* done) {
  co_await WaitForTask(std::move(task));
  *done = true;
}

TEST_F(CoroutineUtilTest, WaitForTaskWaitsWhileRunningAndReportsAFaultBeforeGoingOn) {
  struct Case {
    const char* what;
    void (*end)(TaskCompletionSource<>&);
    // Stays empty for a cancel as well as a success: of the three endings, a fault alone is
    // reported.
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {"success", [](TaskCompletionSource<>& s) { s.SetResult(); }, {}},
      {"fault", [](TaskCompletionSource<>& s) { s.SetException("fetch timed out"); },
       {"fetch timed out"}},
      {"cancel", [](TaskCompletionSource<>& s) { s.SetCanceled(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaskCompletionSource<> source;
    std::vector<std::string> reported;
    bool done = false;
    CoroutineUtil::StartCoroutine(AwaitTask(source.GetTask(), &reported, &done));
    Frames(5);
    EXPECT_FALSE(done);
    // The task ends between two frames, and the very next frame must both report and go on.
    c.end(source);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(reported, c.reported);
  }

  // An ended task goes on in the same step; the default report is an error line.
  TaskCompletionSource<> faulted;
  faulted.SetException("dependencies missing");
  bool done = false;
  CoroutineUtil::StartCoroutine(AwaitTaskDefaultLog(faulted.GetTask(), &done));
  EXPECT_TRUE(done);
  bool logged = false;
  // Other lines may have been logged too, so this looks for one that has both the error level and
  // the exact text.
  for (const engine::LogLine& l : engine::Log::Lines())
    logged |= l.level == engine::LogLevel::Error && l.text == "dependencies missing";
  EXPECT_TRUE(logged);
}

}  // namespace
