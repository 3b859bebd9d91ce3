#pragma once
// A fresh scene stepped at a fixed 1/60 s, the game clock reset, and the runner's real clock
// under the test's control (`realNow`).
#include <gtest/gtest.h>

#include <memory>

#include "components/events/CoroutineMediator.h"
#include "support/EngineFixture.h"

class EventsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    NewScene();
    CoroutineMediator::RealNow = [this] { return realNow; };
  }

  void TearDown() override {
    EngineFixture::TearDown();
    CoroutineMediator::RealNow = &CoroutineMediator::SteadyNow;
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
};
