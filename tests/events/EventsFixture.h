#pragma once
// A fresh scene stepped at a fixed 1/60 s, the game clock reset, and the runner's real clock
// under the test's control (`realNow`).
#include <gtest/gtest.h>

#include <memory>

#include "components/events/CoroutineMediator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

class EventsFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    engine::Time::Reset();
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    scene = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene.get());
    CoroutineMediator::RealNow = [this] { return realNow; };
  }

  void TearDown() override {
    scene.reset();
    engine::Scene::SetCurrent(nullptr);
    engine::Time::SetTimeScale(1.0f);
    engine::Time::Reset();
    CoroutineMediator::RealNow = &CoroutineMediator::SteadyNow;
    engine::Log::SetEcho(true);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Step(kStep);
  }
  // Steps until `done` or `limit` frames; returns the frames stepped.
  template <class Done>
  int FramesUntil(Done done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
      scene->Step(kStep);
      ++n;
    }
    return n;
  }

  static CoroutineMediator* Runner() { return CoroutineMediator::Existing(); }

  double realNow = 1000.0;
  std::unique_ptr<engine::Scene> scene;
};
