/*
 * Checks the music manager from both ends: what it writes to the preferences and which calls reach
 * a recording audio device. A test adds a manager, moves a switch or plays a clip, and compares
 * the drained device calls, so an earlier Take decides what counts as new. A music or sound switch
 * lives in three places that must agree: the stored value, the source's raw volume (-80 off, 1 on)
 * and the device's volume (0 or 1). The manager is also a single instance, so some tests cover its
 * absence, its destruction and a duplicate.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/AudioFixture.h"
#include "engine/Random.h"

namespace {

using MusicManagerTest = AudioFixture;

// This test writes no preference before adding the manager, so the three stored ones are the
// manager's own doing.
TEST_F(MusicManagerTest, FirstLaunchTurnsEverythingOnAndStoresTheSwitches) {
  MusicManager* m = AddManager();

  EXPECT_FLOAT_EQ(Stored("MUSIC_KEY"), 1.0f);
  EXPECT_FLOAT_EQ(Stored("SOUND_KEY"), 1.0f);
  EXPECT_FLOAT_EQ(Stored("MASTER_KEY"), 1.0f);
  EXPECT_EQ(engine::Prefs::PendingCount(), 0u) << "switches must be flushed";
  EXPECT_FLOAT_EQ(m->MusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(m->SoundVolume(), 1.0f);
  EXPECT_FLOAT_EQ(Master(*m), 1.0f);
  EXPECT_FLOAT_EQ(m->musicSource->volume(), 1.0f);
  EXPECT_FLOAT_EQ(m->effectSource->volume(), 1.0f);
  EXPECT_EQ(MusicManager::Instance(), m);
  EXPECT_TRUE(m->object()->dontDestroyOnLoad);
}

// One write to a switch and what must be seen afterwards. The sign of stored also picks the state
// the row starts from.
struct SwitchWrite {
  const char* what;
  bool music;  // else sound
  float written;
  float stored;  // also the source's raw volume
  float read;
};

TEST_F(MusicManagerTest, SwitchWritesStoreOnlyOneOrMinusEighty) {
  // Anything above zero means on and the rest means off: 0.3 is stored as 1 and reads back as 1,
  // while -5 is stored as -80 and reads back as 0.
  const SwitchWrite cases[] = {
      {"music off", true, 0.0f, -80.0f, 0.0f},
      {"music 0.3 is on", true, 0.3f, 1.0f, 1.0f},
      {"music negative is off", true, -5.0f, -80.0f, 0.0f},
      {"music 2.5 is on", true, 2.5f, 1.0f, 1.0f},
      {"sound off", false, 0.0f, -80.0f, 0.0f},
      {"sound 0.3 is on", false, 0.3f, 1.0f, 1.0f},
  };
  MusicManager* m = AddManager();
  for (const SwitchWrite& c : cases) {
    SCOPED_TRACE(c.what);
    // Start from the opposite state so every write changes something.
    if (c.music) {
      // A row that ends on (stored 1) starts from off, and one that ends off (stored -80) starts
      // from on.
      m->MusicVolume(c.stored > 0 ? 0.0f : 1.0f);
      m->MusicVolume(c.written);
    } else {
      m->SoundVolume(c.stored > 0 ? 0.0f : 1.0f);
      m->SoundVolume(c.written);
    }
    const char* key = c.music ? "MUSIC_KEY" : "SOUND_KEY";
    engine::AudioSource* src = c.music ? m->musicSource.get() : m->effectSource.get();
    EXPECT_FLOAT_EQ(Stored(key), c.stored);
    EXPECT_EQ(engine::Prefs::PendingCount(), 0u);
    EXPECT_FLOAT_EQ(src->volume(), c.stored);
    // The device takes a linear level, so a raw -80 must arrive there as 0 and not as a negative
    // volume.
    EXPECT_FLOAT_EQ(audio->Volume(src->id()), c.stored > 0 ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(c.music ? m->MusicVolume() : m->SoundVolume(), c.read);
  }
}

struct StoredLevels {
  const char* what;
  float music, sound, master;                   // stored before launch
  float musicAfter, soundAfter, masterAfter;    // stored after the first reload
};

TEST_F(MusicManagerTest, ReloadNormalisesValuesFromOlderBuilds) {
  const StoredLevels cases[] = {
      {"fractions read as on", 0.5f, 0.25f, 0.7f, 1.0f, 1.0f, 1.0f},
      {"zero and negatives read as off", 0.0f, -3.0f, -1.0f, -80.0f, -80.0f, 0.0f},
  };
  for (const StoredLevels& c : cases) {
    SCOPED_TRACE(c.what);
    // The assignment destroys the previous row's scene, so the current scene must be pointed at
    // the new one straight away. A fresh scene also keeps the last row's manager from making this
    // one a duplicate.
    scene = std::make_unique<engine::Scene>();
    engine::Scene::SetCurrent(scene.get());
    engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
    // The values have to be in place before AddManager, because the manager reads and rewrites
    // them as it is added.
    engine::Prefs::SetFloat("MUSIC_KEY", c.music);
    engine::Prefs::SetFloat("SOUND_KEY", c.sound);
    engine::Prefs::SetFloat("MASTER_KEY", c.master);
    MusicManager* m = AddManager();
    EXPECT_FLOAT_EQ(Stored("MUSIC_KEY"), c.musicAfter);
    EXPECT_FLOAT_EQ(Stored("SOUND_KEY"), c.soundAfter);
    // The master level is stored as read, without the -80 mapping.
    EXPECT_FLOAT_EQ(Stored("MASTER_KEY"), c.masterAfter);
    EXPECT_FLOAT_EQ(Master(*m), c.masterAfter);
    EXPECT_FLOAT_EQ(m->musicSource->volume(), c.musicAfter);
    EXPECT_FLOAT_EQ(m->effectSource->volume(), c.soundAfter);
  }
}

TEST_F(MusicManagerTest, FirstFrameReappliesTheStoredSwitches) {
  MusicManager* m = AddManager();
  // Changed behind the manager's back between creation and the first frame.
  engine::Prefs::SetFloat("MUSIC_KEY", -80.0f);
  // No setter is called here, so the new volume can come only from the reload on the first frame.
  scene->Step(1.0f / 60);
  EXPECT_FLOAT_EQ(m->musicSource->volume(), -80.0f);
  EXPECT_FLOAT_EQ(audio->Volume(m->musicSource->id()), 0.0f);
}

TEST_F(MusicManagerTest, SoundOffStillPlaysOneShotsSilentlyOnTheEffectSource) {
  MusicManager* m = AddManager();
  m->SoundVolume(0.0f);
  // Drops the calls made by the setup and the switch, leaving the one-shot as the single call
  // below.
  audio->Take();

  MusicManager::PlayOneShotSafe(Clip("SFX_win"));

  auto calls = audio->Take();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, Kind::OneShot);
  EXPECT_EQ(calls[0].source, m->effectSource->id());
  EXPECT_EQ(calls[0].clip, "SFX_win");
  // The sound is muted by its volume, not skipped: an early return would have left no call to look
  // at.
  EXPECT_FLOAT_EQ(calls[0].volume, 0.0f);
}

TEST_F(MusicManagerTest, MusicStartedWhileOffBecomesAudibleWithoutRestarting) {
  MusicManager* m = AddManager();
  // Gets the first-frame reload over with before the preference is changed underneath the manager.
  scene->Step(1.0f / 60);
  const int music = m->musicSource->id();
  // Turned off since the last reload: PlayMusic must pick that up before starting.
  engine::Prefs::SetFloat("MUSIC_KEY", -80.0f);
  audio->Take();

  m->PlayMusic(Clip("Music_BG"));

  // The reload may touch the effect source as well, so the calls are narrowed to the music source
  // before their order is compared.
  std::vector<engine::RecordingAudioDevice::Call> musicCalls;
  for (auto& c : audio->Take())
    if (c.source == music) musicCalls.push_back(c);
  ASSERT_EQ(musicCalls.size(), 3u);
  // The volume has to drop before Play, or the music would start audibly although the switch is
  // off.
  EXPECT_EQ(musicCalls[0].kind, Kind::Volume);
  EXPECT_FLOAT_EQ(musicCalls[0].volume, 0.0f);
  EXPECT_EQ(musicCalls[1].kind, Kind::Stop);
  EXPECT_EQ(musicCalls[2].kind, Kind::Play);
  EXPECT_EQ(musicCalls[2].clip, "Music_BG");
  EXPECT_FLOAT_EQ(musicCalls[2].volume, 0.0f);
  // delayTime is left as AddManager gives it, which makes the start half a second late.
  EXPECT_FLOAT_EQ(musicCalls[2].delay, 0.5f);
  EXPECT_TRUE(musicCalls[2].loop) << "looping is the source's setting";

  // Sixty steps make one second, which is past the 0.5 s delay, so the clip is running when the
  // switch goes on.
  for (int i = 0; i < 60; ++i) scene->Step(1.0f / 60);
  audio->Take();
  m->MusicVolume(1.0f);

  auto calls = audio->Take();
  // A single volume call proves the point: a Stop or Play among the calls would mean the music had
  // restarted.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, Kind::Volume);
  EXPECT_EQ(calls[0].source, music);
  EXPECT_FLOAT_EQ(calls[0].volume, 1.0f);
  EXPECT_TRUE(m->musicSource->isPlaying());
}

TEST_F(MusicManagerTest, WithoutAManagerSoundsAreSkippedAndLogged) {
  EXPECT_EQ(MusicManager::Instance(), nullptr);
  MusicManager::PlayOneShotSafe(Clip("SFX_win"));

  EXPECT_TRUE(audio->Calls().empty());
  int errors = 0;
  for (const engine::LogLine& l : engine::Log::Lines())
    if (l.level == engine::LogLevel::Error && l.text == "Music Manager NULL") ++errors;
  // Instance logs one error and PlayOneShotSafe the other.
  EXPECT_EQ(errors, 2);
}

TEST_F(MusicManagerTest, DestroyedManagerIsNotHandedOut) {
  MusicManager* m = AddManager();
  // No frame runs after Destroy, so the manager must be refused as soon as its object is marked
  // and not just once it is gone.
  scene->Destroy(m->object());
  EXPECT_EQ(MusicManager::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Music Manager NULL"));
}

TEST_F(MusicManagerTest, SecondManagerDestroysItsOwnObject) {
  MusicManager* first = AddManager("first");
  MusicManager* second = AddManager("second");
  // The object is fetched and examined before the next Step. After that step it is looked up by
  // name instead, since the pointer may no longer be valid.
  engine::Object* secondObject = second->object();

  EXPECT_TRUE(secondObject->destroyed());
  EXPECT_FALSE(first->object()->destroyed());
  EXPECT_EQ(MusicManager::Instance(), first);
  scene->Step(1.0f / 60);
  EXPECT_EQ(scene->Find("second"), nullptr);
}

TEST_F(MusicManagerTest, EffectSourceMixesOneShotsButPlaySingleReplaces) {
  MusicManager* m = AddManager();
  audio->Take();
  // PlaySingle reaches the device as Play, which takes over the source, and PlayOneShot as a
  // one-shot mixed on top. StopMusic must leave both alone and stop just the music source.
  m->PlaySingle(Clip("a"));
  m->PlayOneShot(Clip("b"));
  m->StopMusic();

  auto calls = audio->Take();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Kind::Play);
  EXPECT_EQ(calls[0].source, m->effectSource->id());
  EXPECT_EQ(calls[0].clip, "a");
  EXPECT_EQ(calls[1].kind, Kind::OneShot);
  EXPECT_EQ(calls[2].kind, Kind::Stop);
  EXPECT_EQ(calls[2].source, m->musicSource->id());
}

TEST_F(MusicManagerTest, RandomizeSfxPitchStaysInRangeAndSticks) {
  MusicManager* m = AddManager();
  const std::vector<engine::AudioClipPtr> clips = {Clip("a"), Clip("b"), Clip("c")};
  // The fixed seed makes the 200 draws repeatable. Three clips should come up about 67 times each,
  // so a count of zero means a clip is never picked.
  engine::Random::Seed(7);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 200; ++i) {
    audio->Take();
    m->RandomizeSfx(clips);
    auto calls = audio->Take();
    ASSERT_EQ(calls.size(), 2u);
    // Pitch has to come before Play for the clip to start at its new pitch.
    ASSERT_EQ(calls[0].kind, Kind::Pitch);
    EXPECT_GE(calls[0].pitch, 0.95f);
    EXPECT_LE(calls[0].pitch, 1.05f);
    ASSERT_EQ(calls[1].kind, Kind::Play);
    // The clip names are single letters, so 'b' - 'a' gives index 1.
    seen[std::size_t(calls[1].clip[0] - 'a')]++;
    // A later effect keeps the randomised pitch.
    m->PlayOneShot(clips[0]);
    EXPECT_FLOAT_EQ(audio->Take().at(0).pitch, calls[0].pitch);
  }
  for (int n : seen) EXPECT_GT(n, 0);

  audio->Take();
  // An empty list must return before a clip is picked or a pitch set, hence no device call at all.
  m->RandomizeSfx({});
  m->RandomizeMusic({});
  EXPECT_TRUE(audio->Calls().empty());
}

TEST_F(MusicManagerTest, RandomizeMusicRestartsWithADelay) {
  MusicManager* m = AddManager();
  // Changed after the manager was added, so the delay must be read when the music starts and not
  // cached earlier.
  m->delayTime = 0.25f;
  audio->Take();
  m->RandomizeMusic({Clip("x")});
  auto calls = audio->Take();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::Stop);
  EXPECT_EQ(calls[1].kind, Kind::Play);
  EXPECT_EQ(calls[1].clip, "x");
  EXPECT_FLOAT_EQ(calls[1].delay, 0.25f);
}

}  // namespace
