/*
 * Tests deferred work that is registered through WaitUtil and run by the current scene's
 * CoroutineMediator. Registering creates the runner if there is none, and each scene step then
 * gives it one update after the late updates. Countdowns, conditions, update callbacks and a queue
 * share that update, and the runner switches itself off once nothing is pending. The tests
 * register work, step frames and compare counters or a shared log, including when a callback
 * clears or destroys the runner while it is updating.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/events/CoroutineMediator.h"
#include "components/events/IUpdate.h"
#include "components/events/WaitUtil.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "events/EventsFixture.h"

namespace {

using RunnerTest = EventsFixture;

// Appends its name to a log it does not own, so the log must be set and alive whenever the runner
// calls it.
struct Recorder : IUpdate {
  Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
  void Update(float pDetalTime) override {
    log->push_back(name);
    last = pDetalTime;
  }
  std::vector<std::string>* log;
  std::string name;
  float last = -1;
};

// Writes in its own LateUpdate, to show the runner comes after every late update.
class LateWriter : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void LateUpdate() override { log->push_back("late update"); }
};

TEST_F(RunnerTest, InstanceIsOneHiddenSurvivingObjectAndANewSceneGetsAFreshOne) {
  CoroutineMediator* m = CoroutineMediator::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(CoroutineMediator::Instance(), m);
  EXPECT_EQ(m->object()->name, "CoroutineMedator");
  EXPECT_TRUE(m->object()->dontDestroyOnLoad);
  EXPECT_EQ(scene->Find("CoroutineMedator"), m->object());

  int oldFired = 0;
  // Left pending on purpose, so that the old scene goes away with work outstanding.
  WaitUtil::Start(0.1f, [&](float) { ++oldFired; });

  // A restart tears the scene down and builds a new one.
  scene.reset();
  EXPECT_EQ(CoroutineMediator::Existing(), nullptr);
  scene = std::make_unique<engine::Scene>();
  // The runner is created in the current scene, so the new scene must be made current before the
  // next registration.
  engine::Scene::SetCurrent(scene.get());
  int newFired = 0;
  WaitUtil::Start(0.1f, [&](float) { ++newFired; });
  CoroutineMediator* fresh = CoroutineMediator::Existing();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->scene(), scene.get());
  EXPECT_EQ(fresh->Countdowns().mCountdownEvents.size(), 1u) << "nothing carried over";
  // Twenty frames are about 0.33 s, long enough for the old 0.1 s countdown to have fired too had
  // it survived.
  Frames(20);
  EXPECT_EQ(newFired, 1);
  EXPECT_EQ(oldFired, 0);
}

TEST_F(RunnerTest, WithoutASceneRequestsAreDroppedWithALogLine) {
  scene.reset();
  engine::Scene::SetCurrent(nullptr);
  auto e = WaitUtil::Start(1.0f, [](float) {});
  EXPECT_NE(e, nullptr) << "the caller still gets its event";
  WaitUtil::Enqueue([] {});
  EXPECT_EQ(CoroutineMediator::Existing(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("CoroutineMediator: no scene to run in"));
}

TEST_F(RunnerTest, OneUpdateRunsAfterLateUpdatesInAFixedOrder) {
  std::vector<std::string> log;
  scene->CreateObject("late")->AddComponent<LateWriter>()->log = &log;
  Recorder first(&log, "update first");
  Recorder second(&log, "update second");

  // Registered in the reverse of the order they must run in.
  WaitUtil::Enqueue([&] { log.push_back("queued"); });
  WaitUtil::AddUpdate(&first);
  WaitUtil::AddUpdate(&second);
  WaitUtil::Start([&] { return true; }, [&] { log.push_back("condition A"); });
  WaitUtil::Start([&] { return true; }, [&] { log.push_back("condition B"); });
  WaitUtil::Start(0.0f, [&](float) { log.push_back("countdown A"); });
  WaitUtil::Start(0.0f, [&](float) { log.push_back("countdown B"); });

  Frames(1);
  // Within countdowns, conditions and update callbacks the latest registration runs first. The
  // queue comes last, although its action was registered before everything else.
  EXPECT_EQ(log, (std::vector<std::string>{"late update", "countdown B", "countdown A",
                                           "condition B", "condition A", "update second",
                                           "update first", "queued"}));
  // The recorders are locals while the scene belongs to the fixture, so they are taken out before
  // their addresses go stale.
  WaitUtil::RemoveUpdate(&first);
  WaitUtil::RemoveUpdate(&second);
}

TEST_F(RunnerTest, UpdateCallbacksGetRealSecondsAndAreAddedOnce) {
  // With scaled time a callback would receive a quarter of the step, so the later check against
  // kStep tells the two clocks apart.
  engine::Time::SetTimeScale(0.25f);
  std::vector<std::string> log;
  Recorder r(&log, "r");
  EXPECT_EQ(WaitUtil::AddUpdate(&r), &r);
  WaitUtil::AddUpdate(&r);
  Frames(3);
  EXPECT_EQ(log.size(), 3u) << "added twice, called once a frame";
  EXPECT_FLOAT_EQ(r.last, kStep);
  WaitUtil::RemoveUpdate(&r);
  Frames(2);
  EXPECT_EQ(log.size(), 3u);
}

// A component that is also an update callback, the usual way game code implements one.
class TickingComponent : public engine::Component, public IUpdate {
 public:
  using engine::Component::Update;
  // The using declaration keeps the Update inherited from engine::Component visible, which this
  // one would otherwise hide by name.
  void Update(float) override { ++ticks; }
  int ticks = 0;
};

TEST_F(RunnerTest, ADestroyedComponentDropsOutOfTheUpdateList) {
  engine::Object* o = scene->CreateObject("ticker");
  auto* t = o->AddComponent<TickingComponent>();
  WaitUtil::AddUpdate(t);
  Frames(2);
  EXPECT_EQ(t->ticks, 2);
  // RemoveUpdate is deliberately not called: the runner has to drop the entry by itself.
  scene->Destroy(o);
  Frames(3);  // the object's memory is gone after the first of these frames
  EXPECT_EQ(Runner()->UpdateCount(), 0u);
  EXPECT_FALSE(Runner()->IsWorking());
}

TEST_F(RunnerTest, QueuedActionsRunOnePerFrameInOrder) {
  std::vector<std::string> log;
  WaitUtil::Enqueue([&] { log.push_back("a"); });
  WaitUtil::Enqueue(nullptr);  // skipped, but takes its frame
  WaitUtil::Enqueue([&] {
    log.push_back("b");
    // Enqueued while "b" is running, so it waits for the following frame even though the queue is
    // otherwise empty.
    WaitUtil::Enqueue([&] { log.push_back("c"); });
  });
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(Runner()->IsWorking());
}

TEST_F(RunnerTest, PerFrameWorkIsOffWhenNothingIsPendingAndAnyRegistrationSwitchesItOn) {
  Recorder r(nullptr, "r");
  struct Registration {
    const char* what;
    std::function<void()> start;
    int framesPending;  // updates in which it is still pending
  };
  // At 1/60 s a frame, 0.04 s is still pending after two frames (0.033 s) and done in the third
  // (0.05 s). The condition turns true on its second check, and the queued action is gone after
  // one frame.
  const Registration cases[] = {
      {"countdown", [] { WaitUtil::Start(0.04f, [](float) {}); }, 2},
      {"condition", [] {
         // The counter is shared because the predicate outlives this lambda, so a captured local
         // would dangle.
         auto n = std::make_shared<int>(0);
         WaitUtil::Start([n] { return ++*n >= 2; }, nullptr);
       }, 1},
      {"queued action", [] { WaitUtil::Enqueue([] {}); }, 0},
  };
  CoroutineMediator* m = CoroutineMediator::Instance();
  EXPECT_FALSE(m->IsWorking()) << "nothing pending yet";
  for (const Registration& c : cases) {
    SCOPED_TRACE(c.what);
    c.start();
    EXPECT_TRUE(m->IsWorking());
    for (int i = 0; i < c.framesPending; ++i) {
      Frames(1);
      EXPECT_TRUE(m->IsWorking()) << "frame " << i;
    }
    Frames(1);
    EXPECT_FALSE(m->IsWorking());
  }
  std::vector<std::string> log;
  r.log = &log;
  WaitUtil::AddUpdate(&r);
  EXPECT_TRUE(m->IsWorking());
  Frames(5);
  EXPECT_TRUE(m->IsWorking()) << "an update callback keeps it on";
  WaitUtil::RemoveUpdate(&r);
  Frames(1);
  EXPECT_FALSE(m->IsWorking());
  // Off for a while, then a new countdown switches it on and is counted from its start.
  Frames(30);
  int calls = 0;
  // Three frames make 0.05 s and eight make 0.133 s, either side of 0.1 s. Had the 30 idle frames
  // counted, it would have fired at once.
  WaitUtil::Start(0.1f, [&](float) { ++calls; });
  Frames(3);
  EXPECT_EQ(calls, 0);
  Frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(RunnerTest, ClearDropsEverythingEvenFromInsideACallback) {
  int later = 0;
  std::vector<std::string> log;
  Recorder r(&log, "r");
  WaitUtil::AddUpdate(&r);
  WaitUtil::Enqueue([&] { ++later; });
  WaitUtil::Start([] { return true; }, [&] { ++later; });
  WaitUtil::Start(0.0f, [&](float) { ++later; });  // visited after the one below
  // Registered last, so it runs first and empties the lists while the update is still going
  // through them. The other countdown, the condition, the recorder and the queued action were all
  // due in that same update, and none may run.
  WaitUtil::Start(0.0f, [&](float) { CoroutineMediator::Instance()->Clear(); });
  Frames(3);
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(Runner()->IsWorking());
  EXPECT_TRUE(Runner()->Countdowns().IsEmpty());
  EXPECT_TRUE(Runner()->Conditions().IsEmpty());
  EXPECT_EQ(Runner()->QueuedCount(), 0u);
}

TEST_F(RunnerTest, ACallbackThatDestroysTheRunnerEndsItsUpdateAndANewOneIsMade) {
  int later = 0;
  WaitUtil::Enqueue([&] { ++later; });
  WaitUtil::Start([] { return true; }, [&] { ++later; });
  // The runner is destroyed from inside its own update, which must then stop before it reaches the
  // condition and the queue.
  WaitUtil::Start(0.0f, [&](float) { scene->Destroy(CoroutineMediator::Instance()->object()); });
  Frames(3);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(CoroutineMediator::Existing(), nullptr);
  int fired = 0;
  // Registering again is enough to get a new runner, and it already works in the next frame.
  WaitUtil::Start(0.0f, [&](float) { ++fired; });
  Frames(1);
  EXPECT_EQ(fired, 1);
}

}  // namespace
