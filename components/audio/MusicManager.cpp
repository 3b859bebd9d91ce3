/*
 * Routes sound through two sources, one for music and one for effects, and keeps their on/off
 * switches in step with the preferences. Setters and reloads go through the Apply methods, which
 * set the live volume and then store the switch; the public callers flush afterwards. The first
 * manager to register is shared through _instance and outlives scene loads. Playback methods look
 * their source up through Source, so a missing source gives a warning and no sound.
 */
#include "components/audio/MusicManager.h"

#include <string>
#include <variant>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"

MusicManager* MusicManager::Instance() {
  if (MusicManager* m = _instance.get()) return m;
  engine::Scene* scene = engine::Scene::Current();
  MusicManager* found = scene ? scene->FindObjectOfType<MusicManager>() : nullptr;
  if (!found) {
    engine::Log::Error("Music Manager NULL");
    return nullptr;
  }
  // Registering here lets callers use the manager before its own Awake has run. Awake then finds
  // itself already registered and takes neither branch, so the object must be marked to survive
  // scene loads here too.
  _instance = found;
  found->object()->dontDestroyOnLoad = true;
  return found;
}

void MusicManager::PlayOneShotSafe(const engine::AudioClipPtr& clip) {
  if (MusicManager* m = Instance()) m->PlayOneShot(clip);
}

void MusicManager::Awake() {
  ReloadVolume();
  if (!_instance) {
    _instance = this;
    ReloadVolume();
    object()->dontDestroyOnLoad = true;
  } else if (_instance.get() != this) {
    // A second manager, for example one in a newly loaded scene, removes its whole object, so the
    // first one and the music it plays stay in charge.
    scene()->Destroy(object());
  }
}

void MusicManager::Start() { ReloadVolume(); }

float MusicManager::ReadSwitch(const char* key) {
  // The comparison with 0 folds both off values together: a stored -80 and a stored 0 read as 0. A
  // missing key falls back to kOn and reads as 1.
  return engine::Prefs::GetFloat(key, kOn) > 0 ? 1.0f : 0.0f;
}

void MusicManager::Store(const char* key, float v) {
  const engine::PrefValue* old = engine::Prefs::Find(key);
  // Exact float comparison works because the switches are written from the same constants. A value
  // stored under another type fails the type check and is rewritten as a float.
  if (old && std::holds_alternative<float>(*old) && std::get<float>(*old) == v) return;
  engine::Prefs::SetFloat(key, v);
}

engine::AudioSource* MusicManager::Source(const engine::Ref<engine::AudioSource>& s,
                                          const char* what) const {
  if (engine::AudioSource* src = s.get()) return src;
  engine::Log::Warning(std::string("MusicManager: no ") + what + " source");
  return nullptr;
}

float MusicManager::MusicVolume() const { return ReadSwitch(MUSIC_KEY); }
float MusicManager::SoundVolume() const { return ReadSwitch(SOUND_KEY); }
float MusicManager::MasterVolume() const { return ReadSwitch(MASTER_KEY); }

void MusicManager::ApplyMusic(float v) {
  // Maps the 0 or 1 from ReadSwitch back to the stored form: 0 becomes -80, which reads as 0
  // again, so repeated reloads settle on the same value.
  const float w = v > 0 ? kOn : kOff;
  if (engine::AudioSource* src = Source(musicSource, "music")) src->SetVolume(w);
  Store(MUSIC_KEY, w);
}

void MusicManager::ApplySound(float v) {
  const float w = v > 0 ? kOn : kOff;
  if (engine::AudioSource* src = Source(effectSource, "effect")) src->SetVolume(w);
  Store(SOUND_KEY, w);
}

void MusicManager::ApplyMaster(float v) {
  if (!mixer)
    engine::Log::Warning("MusicManager: no mixer");
  else if (!mixer->SetFloat("Master", v))
    engine::Log::Warning("MusicManager: mixer has no exposed parameter \"Master\"");
  // Stored even when the mixer is missing or refuses the parameter, so the setting is not lost.
  Store(MASTER_KEY, v);
}

void MusicManager::SetMusicVolume(float v) {
  ApplyMusic(v);
  engine::Prefs::Save();
}

void MusicManager::SetSoundVolume(float v) {
  ApplySound(v);
  engine::Prefs::Save();
}

void MusicManager::SetMasterVolume(float v) {
  ApplyMaster(v);
  engine::Prefs::Save();
}

void MusicManager::ReloadVolume() {
  // One flush for the three keys.
  ApplyMaster(MasterVolume());
  ApplyMusic(MusicVolume());
  ApplySound(SoundVolume());
  engine::Prefs::Save();
}

void MusicManager::PlayOneShot(const engine::AudioClipPtr& clip) {
  if (!clip) {
    engine::Log::Warning("MusicManager: PlayOneShot without a clip");
    return;
  }
  if (engine::AudioSource* src = Source(effectSource, "effect")) src->PlayOneShot(clip);
}

void MusicManager::PlayMusic(const engine::AudioClipPtr& clip) {
  ReloadVolume();
  engine::AudioSource* src = Source(musicSource, "music");
  if (!src) return;
  src->Stop();
  // The clip is swapped only after the stop. A null clip still replaces the old one, so the
  // previous track does not come back.
  src->clip = clip;
  if (!clip) engine::Log::Warning("MusicManager: PlayMusic without a clip");
  // The source's own delayed start: a later Stop or PlayMusic cancels it.
  src->PlayDelayed(delayTime);
}

void MusicManager::StopMusic() {
  if (engine::AudioSource* src = Source(musicSource, "music")) src->Stop();
}

void MusicManager::PlaySingle(const engine::AudioClipPtr& clip) {
  engine::AudioSource* src = Source(effectSource, "effect");
  if (!src) return;
  src->clip = clip;
  src->Play();
}

void MusicManager::RandomizeSfx(const std::vector<engine::AudioClipPtr>& clips) {
  if (clips.empty()) {
    engine::Log::Warning("MusicManager: RandomizeSfx without clips");
    return;
  }
  engine::AudioSource* src = Source(effectSource, "effect");
  if (!src) return;
  const int index = engine::Random::Range(0, int(clips.size()));
  // The float range gives a pitch between the two bounds, while the int range above leaves its
  // upper end out.
  src->SetPitch(engine::Random::Range(lowPitchRange, highPitchRange));
  src->clip = clips[std::size_t(index)];
  src->Play();
}

void MusicManager::RandomizeMusic(const std::vector<engine::AudioClipPtr>& clips) {
  if (clips.empty()) {
    engine::Log::Warning("MusicManager: RandomizeMusic without clips");
    return;
  }
  engine::AudioSource* src = Source(musicSource, "music");
  if (!src) return;
  src->Stop();
  // Unlike PlayMusic this does not reload the switches; the source keeps the volume last applied
  // to it.
  src->clip = clips[std::size_t(engine::Random::Range(0, int(clips.size())))];
  src->PlayDelayed(delayTime);
}
