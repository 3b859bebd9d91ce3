#pragma once
// The one long-lived audio component: a music source, an effect source and the stored on/off
// switches for music and sound.
//
// Stored switches (float values in engine::Prefs, key = constant name):
//   MUSIC_KEY, SOUND_KEY: written as exactly 1 (on) or -80 (off); read as 1 when the stored
//     value is > 0, else 0; absent reads as 1. A value from an older build (say 0.5) therefore
//     reads as on and is written back as 1 at the next reload.
//   MASTER_KEY: written as given (the game only writes it through ReloadVolume, so 1 or 0);
//     read like the others.
// Every write is flushed at once (Prefs::Save) so a switch survives a crash or a kill; a write
// of the value already stored is skipped, so the frequent reloads cost no I/O.
//
// Configure the fields before the object becomes active (create it inactive, set the fields,
// then SetActive(true)), as a loaded scene would: Awake already applies the switches.
//
// Playing a sound from game code: MusicManager::PlayOneShotSafe(MusicDB::Instance()->SFX_win).
// It does nothing when there is no manager (Instance has logged "Music Manager NULL"), so a
// call site is one line. Call sites that need more than a one-shot check Instance() for null.
#include <memory>
#include <vector>

#include "components/audio/AudioMixer.h"
#include "components/audio/MusicDB.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class MusicManager : public engine::Component {
 public:
  static constexpr const char* MUSIC_KEY = "MUSIC_KEY";
  static constexpr const char* SOUND_KEY = "SOUND_KEY";
  static constexpr const char* MASTER_KEY = "MASTER_KEY";
  static constexpr float kOn = 1.0f;
  static constexpr float kOff = -80.0f;  // passed to the source as is: silent

  std::shared_ptr<AudioMixer> mixer;              // only "Master" is written
  engine::Ref<engine::AudioSource> effectSource;  // every sound effect
  engine::Ref<engine::AudioSource> musicSource;   // background music; loops if configured so
  float lowPitchRange = 0.95f;                    // RandomizeSfx pitch bounds, both included
  float highPitchRange = 1.05f;
  float delayTime = 0.5f;                         // seconds from starting music to hearing it
  engine::Ref<::MusicDB> MusicDB;                 // read by MusicUI

  // The registered manager; found in the scene (and kept across scene loads) when none is
  // registered yet. Null, with the error "Music Manager NULL" logged, when there is none.
  static MusicManager* Instance();
  // Instance()->PlayOneShot(clip) when there is a manager; nothing otherwise.
  static void PlayOneShotSafe(const engine::AudioClipPtr& clip);

  // The switches: reads give 1 or 0; writes map v > 0 to on and anything else to off.
  float MusicVolume() const;
  void MusicVolume(float v) { SetMusicVolume(v > 0 ? kOn : kOff); }
  float SoundVolume() const;
  void SoundVolume(float v) { SetSoundVolume(v > 0 ? kOn : kOff); }
  void SetMusicVolume(float v);
  void SetSoundVolume(float v);
  float MasterVolume() const;
  void SetMasterVolume(float v);  // no mapping: the mixer's "Master" and MASTER_KEY get v
  // Re-apply master, then music, then sound from the store.
  void ReloadVolume();

  // Play once on the effect source, mixed over what it already plays. Plays even with sound
  // off (at the source's silent volume).
  void PlayOneShot(const engine::AudioClipPtr& clip);
  // Reload the switches, stop the music and start `clip` after delayTime seconds. Music off
  // does not stop it: it plays silently and turning music on makes it heard at once.
  void PlayMusic(const engine::AudioClipPtr& clip);
  void StopMusic();
  // Replace what the effect source plays with `clip`.
  void PlaySingle(const engine::AudioClipPtr& clip);
  // A random clip on the effect source at a random pitch in [lowPitchRange, highPitchRange];
  // the pitch stays for every later effect.
  void RandomizeSfx(const std::vector<engine::AudioClipPtr>& clips);
  // Stop the music and start a random clip after delayTime seconds.
  void RandomizeMusic(const std::vector<engine::AudioClipPtr>& clips);

 protected:
  void Awake() override;
  void Start() override;

 private:
  static float ReadSwitch(const char* key);
  static void Store(const char* key, float v);  // no flush
  void ApplyMusic(float v);
  void ApplySound(float v);
  void ApplyMaster(float v);
  engine::AudioSource* Source(const engine::Ref<engine::AudioSource>& s, const char* what) const;

  static inline engine::Ref<MusicManager> _instance;
};
