#pragma once
// A clean engine for each test: time from zero, the log captured and quiet, no listeners on the
// bus, a memory store, no input held, a 540x960 screen; and a fresh current scene on demand.
// Everything a test changed is put back afterwards, so tests do not leak into each other.
#include <gtest/gtest.h>

#include <memory>

#include "common/Messenger.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/UiInput.h"

namespace testenv {

// `freshStore` false keeps the store as it is (a relaunch on the same save).
inline void ResetEngine(bool freshStore = true) {
  engine::Time::Reset();
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  Messenger::Cleanup();
  if (freshStore) engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
  engine::Input::Reset();
  engine::UiInput::Reset();
  engine::Screen::SetSize(540, 960);
}

inline void RestoreEngine() {
  engine::Scene::SetCurrent(nullptr);
  Messenger::Cleanup();
  engine::Input::Reset();
  engine::UiInput::Reset();
  engine::Time::SetTimeScale(1.0f);
  engine::Time::Reset();
  engine::Log::SetEcho(true);
}

}  // namespace testenv

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override { testenv::ResetEngine(); }
  void TearDown() override {
    scene.reset();
    testenv::RestoreEngine();
  }

  // A fresh scene, made current (the previous one, if any, is torn down first).
  engine::Scene& NewScene() {
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene.get());
    return *scene;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Step(kStep);
  }

  std::unique_ptr<engine::Scene> scene;
};
