#pragma once
// A fresh scene stepped at 1/60 s with a memory store, the in-memory backend suite and mediation
// SDK installed, and the service layer's launch state reset. Helpers build the ad objects the way
// the game scene holds them and bring the SDK or the backend up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Messenger.h"
#include "core/GameplayManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "services/FakeBackendPlatform.h"
#include "services/FakeMediationSdk.h"
#include "services/ServiceLaunch.h"
#include "services/ads/AdsHelper.h"
#include "services/ads/AdsManager.h"
#include "services/backend/RFirebaseManager.h"

class ServicesFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;
  static constexpr const char* kRewardUnit = "reward-unit";
  static constexpr const char* kInterUnit = "inter-unit";
  static constexpr const char* kBannerUnit = "banner-unit";

  void SetUp() override {
    engine::Time::Reset();
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
    Messenger::Cleanup();
    ServiceLaunch::Reset();
    sdk = std::make_shared<FakeMediationSdk>();
    MediationSdk::Use(sdk);
    backend = std::make_shared<FakeBackendPlatform>();
    BackendPlatform::Use(backend);
    scene = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene.get());
  }

  void TearDown() override {
    DestroyScene();
    ServiceLaunch::Reset();
    MediationSdk::Use(nullptr);
    BackendPlatform::Use(nullptr);
    AdsHelper::StampRewardClock = nullptr;
    GameplayManager::QuitReport = nullptr;
    Messenger::Cleanup();
    engine::Time::Reset();
    engine::Log::SetEcho(true);
  }

  void DestroyScene() {
    scene.reset();
    engine::Scene::SetCurrent(nullptr);
  }

  static MAXSettings Settings() {
    MAXSettings s;
    s.appId.androidId = "sdk-key";
    s.bannerId.androidId = kBannerUnit;
    s.internId.androidId = kInterUnit;
    s.rewardId.androidId = kRewardUnit;
    return s;
  }

  // The "Advertising" object as configured in the game scene.
  AdsManager* AddAdsManager(BannerAdNetwork banner = BannerAdNetwork::MAX) {
    engine::Object* o = scene->CreateObject(AdsManager::kObjectName);
    auto* m = o->AddComponent<AdsManager>();
    m->m_AndroidDefaultBannerAdNetwork = banner;
    m->m_MAXSettings = Settings();
    return m;
  }
  AdsHelper* AddAdsHelper() { return scene->CreateObject("AdsHelper")->AddComponent<AdsHelper>(); }

  // Manager and facade, first frames run, the SDK initialised.
  void StartAds() {
    manager = AddAdsManager();
    helper = AddAdsHelper();
    Frames(2);
    sdk->Notify(FakeMediationSdk::Kind::Initialized);
    Frames(1);
  }

  // The backend bootstrap run to its end with everything available.
  void StartBackend() {
    RFirebaseManager::Init(nullptr);
    Frames(3);
    ASSERT_TRUE(RFirebaseManager::initialized);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Step(kStep);
  }
  void Run(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }

  // Lines logged with exactly this text.
  static int LogCount(const std::string& text) {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::Lines())
      if (l.text == text) ++n;
    return n;
  }

  std::unique_ptr<engine::Scene> scene;
  std::shared_ptr<FakeMediationSdk> sdk;
  std::shared_ptr<FakeBackendPlatform> backend;
  AdsManager* manager = nullptr;
  AdsHelper* helper = nullptr;
};
