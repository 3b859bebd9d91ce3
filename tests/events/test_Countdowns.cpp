/*
 * Checks how countdowns count, fire, restart, replace one another and leave the runner's list.
 * WaitUtil::Start or an event's own Run registers a countdown, and the runner's updates, driven
 * here by Frames, add time to it and hand its callback the seconds counted beyond the wait. Tests
 * look into the list through Runner()->Countdowns(). Callbacks capture locals by reference, so a
 * countdown still pending at the end of a loop round has to be cleared before the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/events/CoroutineMediator.h"
#include "components/events/WaitUtil.h"
#include "events/EventsFixture.h"

namespace {

using CountdownTest = EventsFixture;
using Countdown = WaitUtil::CountdownEvent;

TEST_F(CountdownTest, CountsGameOrRealTimeAndPassesTheOvershoot) {
  struct Case {
    const char* what;
    float timeScale;
    bool unscaled;
    bool fires;
    float rate;  // seconds counted per real second
  };
  const Case cases[] = {
      {"game time", 1.0f, false, true, 1.0f},
      {"game time, doubled", 2.0f, false, true, 2.0f},
      {"game time, paused game", 0.0f, false, false, 0.0f},
      {"real time, paused game", 0.0f, true, true, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Time::Reset();
    engine::Time::SetTimeScale(c.timeScale);
    int calls = 0;
    float overshoot = -1;
    WaitUtil::Start(1.0f, c.unscaled, [&](float over) {
      ++calls;
      overshoot = over;
    });
    // The paused case uses up all 600 frames, about ten seconds, which shows that it does not fire
    // late either.
    const int frames = FramesUntil([&] { return calls > 0; }, 600);
    if (!c.fires) {
      EXPECT_EQ(calls, 0);
      EXPECT_EQ(Runner()->Countdowns().mCountdownEvents.size(), 1u) << "still pending";
      // The pending callback refers to this round's calls and overshoot, and the next case needs
      // an empty list.
      Runner()->Clear();
      continue;
    }
    EXPECT_EQ(calls, 1);
    // Float steps may land a frame either side of the exact second.
    EXPECT_NEAR(frames * kStep * c.rate, 1.0f, kStep * c.rate + 1e-4f);
    EXPECT_GE(overshoot, 0.0f);
    // The overshoot is counted time minus wait time, in the countdown's own time. At double speed,
    // firing on frame 31 means 31 / 60 * 2 = 1.033 seconds counted and an overshoot of 0.033.
    EXPECT_NEAR(overshoot, frames * kStep * c.rate - 1.0f, 1e-4f);
    // Two more real seconds, enough for a second firing at each rate that fires at all.
    Frames(120);
    EXPECT_EQ(calls, 1) << "fires once and is removed";
    EXPECT_TRUE(Runner()->Countdowns().IsEmpty());
  }
}

TEST_F(CountdownTest, SameNonZeroIdReplacesInPlaceWhileAnonymousOnesAllRun) {
  std::vector<std::string> fired;
  auto make = [&](int id, float time, std::string name) {
    auto e = std::make_shared<Countdown>(id);
    e->waitTime = time;
    // The name is captured by value because the callback runs long after make has returned.
    e->doSomething = [&fired, name](float) { fired.push_back(name); };
    return e;
  };
  // Five starts leave four entries: the two events with id 7 share one place, while id 0 never
  // matches another id 0.
  auto first = WaitUtil::Start(make(0, 0.5f, "first"));
  auto old7 = WaitUtil::Start(make(7, 0.5f, "old7"));
  auto last = WaitUtil::Start(make(0, 0.5f, "last"));
  auto new7 = WaitUtil::Start(make(7, 0.5f, "new7"));
  auto again0 = WaitUtil::Start(make(0, 0.5f, "again0"));

  const auto& list = Runner()->Countdowns().mCountdownEvents;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], first);
  EXPECT_EQ(list[1], new7) << "the new id 7 takes the old one's place";
  EXPECT_EQ(list[2], last);
  EXPECT_EQ(list[3], again0);

  // All four began in the same frame with the same 0.5 seconds, so they fall due in one update,
  // well within these 40 frames (about 0.67 seconds), and the log shows the order of the visits.
  Frames(40);
  // Last to first, and the replaced event never fires.
  EXPECT_EQ(fired, (std::vector<std::string>{"again0", "last", "new7", "first"}));
}

TEST_F(CountdownTest, BreakConditionEndsWithoutACallOrRestartsWithAutoRestart) {
  for (bool autoRestart : {false, true}) {
    SCOPED_TRACE(autoRestart ? "auto restart" : "plain");
    engine::Time::Reset();
    bool broken = false;
    int calls = 0;
    auto e = std::make_shared<Countdown>();
    e->waitTime = 1.0f;
    e->autoRestart = autoRestart;
    e->doSomething = [&](float) { ++calls; };
    e->breakCondition = [&] { return broken; };
    e->Run();

    Frames(30);
    // The condition holds for a single update, so the countdown is broken once, halfway through
    // its second.
    broken = true;
    Frames(1);
    broken = false;
    EXPECT_EQ(calls, 0);
    if (!autoRestart) {
      EXPECT_FALSE(Runner()->Countdowns().Contains(e));
      Frames(120);
      EXPECT_EQ(calls, 0);
      continue;
    }
    ASSERT_TRUE(Runner()->Countdowns().Contains(e));
    // The update that restarts the countdown adds no time of its own to the new count.
    EXPECT_EQ(e->Elapsed(), 0.0f) << "counts again from 0";
    // A full second from the restart, not the half second left before the break.
    Frames(45);
    // A count kept through the break would stand at 30 + 45 frames, or 1.25 seconds, and would
    // have fired. Counted from the restart it is 0.75 seconds.
    EXPECT_EQ(calls, 0);
    FramesUntil([&] { return calls > 0; }, 30);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Runner()->Countdowns().Contains(e)) << "an auto-restart countdown stays";
    // The event restarts itself for as long as it is listed, and its callbacks refer to locals of
    // this round.
    Runner()->Clear();
  }
}

TEST_F(CountdownTest, AutoRestartFiresEveryPeriodUntilRemoved) {
  int calls = 0;
  auto e = std::make_shared<Countdown>(3);
  // A quarter second is 15 frames, or 16 when the summed float steps fall just short of it.
  e->waitTime = 0.25f;
  e->autoRestart = true;
  e->doSomething = [&](float) { ++calls; };
  e->Run();
  // Each period restarts from 0, so four take 60 to 64 frames and a fifth needs 75.
  Frames(70);
  EXPECT_EQ(calls, 4);
  WaitUtil::RemoveCountdownEvent(3);
  Frames(60);
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(Runner()->IsWorking());
}

TEST_F(CountdownTest, CallbacksMayAddRemoveOrRerunCountdownsSafely) {
  std::vector<std::string> fired;
  auto early = std::make_shared<Countdown>();  // listed first, visited last
  early->waitTime = 0.1f;
  early->doSomething = [&](float) { fired.push_back("early"); };
  WaitUtil::Start(early);

  auto rerun = std::make_shared<Countdown>();
  rerun->waitTime = 0.1f;
  int reruns = 0;
  rerun->doSomething = [&](float) {
    fired.push_back("rerun");
    // Running an event from its own callback must keep it listed after this firing. The counter
    // stops it at two, or it would go on without end.
    if (++reruns < 2) rerun->Run();  // counts again from 0, stays registered
  };
  WaitUtil::Start(rerun);

  // Started last, so visited first: its callback changes the list while rerun and early, due in
  // the same update, still wait for their turn.
  WaitUtil::Start(0.1f, [&](float) {
    fired.push_back("starter");
    // Zero seconds: would fire at once if it joined this pass.
    WaitUtil::Start(0.0f, [&](float) { fired.push_back("child"); });
    WaitUtil::RemoveCountdownEvent(early);
  });

  FramesUntil([&] { return !fired.empty(); }, 30);
  EXPECT_EQ(fired, (std::vector<std::string>{"starter", "rerun"}))
      << "the child waits for the next update and the removed one never fires";
  Frames(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"starter", "rerun", "child"}));
  FramesUntil([&] { return reruns == 2; }, 30);
  EXPECT_EQ(reruns, 2);
  Frames(30);
  // The four are starter, rerun, child and the second rerun; early is still missing.
  EXPECT_EQ(fired.size(), 4u);
  EXPECT_TRUE(Runner()->Countdowns().IsEmpty());
}

TEST_F(CountdownTest, ResumeAddsTheRealTimeSinceTheResumeToRealTimeCountdownsOnly) {
  // Without a callback these two just count. Ten seconds is more than the whole test adds, so
  // neither ends before it is read.
  auto real = WaitUtil::Start(10.0f, true, nullptr);
  auto game = WaitUtil::Start(10.0f, false, nullptr);
  Frames(60);
  const float realBefore = real->Elapsed();
  const float gameBefore = game->Elapsed();

  scene->NotifyLifecycle("pause");
  // The resume notes the clock at 1000, and the next update adds 1003 - 1000 = 3 seconds to the
  // real-time countdown on top of that frame's own step.
  realNow = 1000.0;
  scene->NotifyLifecycle("resume");
  realNow = 1003.0;  // three real seconds pass before the next frame
  Frames(1);
  EXPECT_NEAR(real->Elapsed() - realBefore, 3.0f + kStep, 1e-4f);
  EXPECT_NEAR(game->Elapsed() - gameBefore, kStep, 1e-6f);

  // The clock jumps seven more seconds, but the time since the resume has already been added, so
  // this frame counts as one plain step.
  realNow = 1010.0;
  Frames(1);
  EXPECT_NEAR(real->Elapsed() - realBefore, 3.0f + 2 * kStep, 1e-4f) << "settled only once";
}

TEST_F(CountdownTest, SetCopiesAllButAutoRestartAndRunNeedsASharedEvent) {
  Countdown source(5);
  source.waitTime = 2.0f;
  source.unscaledTime = true;
  source.autoRestart = true;
  // Set copies the time already counted too, hence 2.0 - 0.5 = 1.5 seconds remaining in the copy.
  source.mElapsed = 0.5f;
  source.doSomething = [](float) {};
  Countdown copy;
  copy.Set(source);
  EXPECT_EQ(copy.id, 5);
  EXPECT_EQ(copy.waitTime, 2.0f);
  EXPECT_TRUE(copy.unscaledTime);
  EXPECT_FALSE(copy.autoRestart);
  EXPECT_EQ(copy.Elapsed(), 0.5f);
  EXPECT_EQ(copy.Remain(), 1.5f);
  EXPECT_TRUE(bool(copy.doSomething));

  copy.Run();  // not owned by a shared_ptr: refused, not crashed
  EXPECT_TRUE(engine::Log::Contains("Run() needs an event made with std::make_shared"));
  // A refused Run need not have created a runner, so having none also counts as nothing
  // registered.
  EXPECT_TRUE(!Runner() || Runner()->Countdowns().IsEmpty());
}

}  // namespace
