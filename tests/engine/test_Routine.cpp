/*
 * Drives coroutine routines by stepping a scene by hand and compares what they have logged or
 * counted after a known number of frames. StartRoutine runs a routine up to its first wait before
 * it returns, so results exist before any frame; later steps resume it. Time is shared by the
 * whole process, so the fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Time::Reset(); }
  void TearDown() override { engine::Time::Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kStep);
  }
  engine::Scene scene;
};

// The coroutine keeps a copy of the pointer, not of the vector, so the vector must outlive every
// resume.
engine::Routine Steps(std::vector<int>* log) {
  log->push_back(1);
  co_await engine::NextFrame();
  log->push_back(2);
  co_await engine::NextFrame();
  log->push_back(3);
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitThenOneStepPerFrame) {
  std::vector<int> log;
  engine::Object* o = scene.CreateObject("o");
  o->StartRoutine(Steps(&log));
  EXPECT_EQ(log, (std::vector<int>{1}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  // The first of these frames finishes the routine; the others show that nothing runs again and
  // that it is no longer counted.
  Frames(5);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(scene.routines().Count(), 0u);
}

engine::Routine Sleep(double seconds, bool real, bool* done) {
  if (real)
    co_await engine::WaitRealSeconds(seconds);
  else
    co_await engine::WaitSeconds(seconds);
  *done = true;
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScale) {
  struct Case {
    float timeScale;
    bool real;
    // Half a second at 1/60 s a frame is 30 frames; at time scale 2 each frame counts double, so
    // 15. At scale 0 the scaled wait stands still, while the real one still takes 30.
    int framesForHalfSecond;  // -1 = never within the window
  };
  const Case cases[] = {{1.0f, false, 30}, {2.0f, false, 15}, {0.0f, false, -1}, {0.0f, true, 30}};
  for (const Case& c : cases) {
    engine::Time::Reset();
    engine::Time::SetTimeScale(c.timeScale);
    engine::Scene s;
    bool done = false;
    s.CreateObject("o")->StartRoutine(Sleep(0.5, c.real, &done));
    int frames = 0;
    // The cap ends the loop for the wait that never finishes; 200 frames are well beyond the 30
    // that the slowest finishing case needs.
    while (!done && frames < 200) {
      s.Step(kStep);
      ++frames;
    }
    if (c.framesForHalfSecond < 0) {
      EXPECT_FALSE(done) << "time scale " << c.timeScale;
    } else {
      // Float steps may land a frame either side of the exact boundary.
      EXPECT_NEAR(frames, c.framesForHalfSecond, 1) << "time scale " << c.timeScale << " real " << c.real;
    }
  }
  engine::Time::SetTimeScale(1.0f);
}

engine::Routine Forever(int* ticks) {
  while (true) {
    ++*ticks;
    co_await engine::NextFrame();
  }
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  int ticks = 0;
  engine::Object* o = scene.CreateObject("o");
  o->StartRoutine(Forever(&ticks));
  Frames(3);
  // One tick comes from the start itself and three from the frames.
  EXPECT_EQ(ticks, 4);
  scene.Destroy(o);
  Frames(3);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(scene.routines().Count(), 0u);
}

engine::Routine Child(std::vector<int>* log) {
  log->push_back(10);
  co_await engine::NextFrame();
  log->push_back(11);
}

engine::Routine Parent(std::vector<int>* log) {
  log->push_back(1);
  // The child runs to its own first wait at once, so 10 is logged before any frame passes, and 2
  // has to wait until the child has logged 11.
  co_await Child(log);
  log->push_back(2);
}

TEST_F(RoutineTest, AwaitingAChildWaitsForItToFinish) {
  std::vector<int> log;
  scene.CreateObject("o")->StartRoutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<int>{1, 10}));
  Frames(3);
  EXPECT_EQ(log, (std::vector<int>{1, 10, 11, 2}));
}

engine::Routine EndOfFrame(int* count) {
  for (int i = 0; i < 3; ++i) {
    co_await engine::WaitEndOfFrame();
    ++*count;
  }
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeOncePerFrame) {
  int count = 0;
  scene.CreateObject("o")->StartRoutine(EndOfFrame(&count));
  Frames(1);
  EXPECT_EQ(count, 1);
  Frames(1);
  EXPECT_EQ(count, 2);
  // Two of the three waits are used up, so the first of these frames ends the loop and the rest
  // add nothing.
  Frames(5);
  EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, StopEndsARoutineAndItsHandleReportsIt) {
  int ticks = 0;
  engine::Object* o = scene.CreateObject("o");
  engine::RoutineHandle h = o->StartRoutine(Forever(&ticks));
  EXPECT_TRUE(h.Running());
  o->StopRoutine(h);
  EXPECT_FALSE(h.Running());
  Frames(2);
  // The single tick is from the start; the routine was stopped before a frame could resume it.
  EXPECT_EQ(ticks, 1);
}

}  // namespace
