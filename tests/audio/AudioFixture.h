/*
 * Gives audio tests a scene whose sound calls are recorded and not played, so a test can check
 * what was asked of the device. SetUp installs the store, the device and the scene in that order,
 * and tests then add a MusicDB and a MusicManager as they need them. Call AddDB before AddManager,
 * since the manager is given whatever db holds at that moment, null included.
 */
#pragma once
// A scene with a configured MusicManager, a fresh key-value store and a recording audio device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components/audio/MusicDB.h"
#include "components/audio/MusicManager.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/RecordingAudioDevice.h"
#include "engine/Scene.h"

class AudioFixture : public ::testing::Test {
 protected:
  using Kind = engine::RecordingAudioDevice::CallKind;

  void SetUp() override {
    engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
    auto device = std::make_unique<engine::RecordingAudioDevice>();
    // Audio::Use takes over the device, so a plain pointer is kept for reading the recording; it
    // is valid only until TearDown installs another device.
    audio = device.get();
    engine::Audio::Use(std::move(device));
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    scene = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene.get());
  }

  void TearDown() override {
    // The scene goes first, so components that make audio calls while being destroyed still find
    // the recording device.
    scene.reset();
    engine::Audio::Use(std::make_unique<engine::SilentAudioDevice>());
    audio = nullptr;
    engine::Log::SetEcho(true);
  }

  static engine::AudioClipPtr Clip(const std::string& name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->samples.assign(100, int16_t(0));
    return c;
  }

  // Built the way the scene file would: fields set while the object is inactive.
  MusicManager* AddManager(const std::string& name = "MusicManager") {
    engine::Object* o = scene->CreateObject(name);
    o->SetActive(false);
    auto* m = o->AddComponent<MusicManager>();
    m->effectSource = o->AddComponent<engine::AudioSource>();
    m->musicSource = o->AddComponent<engine::AudioSource>();
    m->musicSource->loop = true;
    m->mixer = std::make_shared<AudioMixer>();
    m->MusicDB = db;
    o->SetActive(true);
    return m;
  }

  MusicDB* AddDB() {
    db = scene->CreateObject("MusicDB")->AddComponent<MusicDB>();
    db->SFX_popup = Clip("SFX_popup");
    db->SFX_win = Clip("SFX_win");
    db->Music_BG = Clip("Music_BG");
    return db;
  }

  static float Stored(const char* key) {
    const engine::PrefValue* v = engine::Prefs::Find(key);
    EXPECT_TRUE(v && std::holds_alternative<float>(*v)) << key << " is not a stored float";
    // After a failed check the odd number makes the caller's comparison fail too, and a missing or
    // differently typed value is never read.
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : -12345.0f;
  }

  static float Master(const MusicManager& m) {
    float v = -12345.0f;
    EXPECT_TRUE(m.mixer && m.mixer->GetFloat("Master", v));
    return v;
  }

  std::unique_ptr<engine::Scene> scene;
  engine::RecordingAudioDevice* audio = nullptr;
  MusicDB* db = nullptr;
};
