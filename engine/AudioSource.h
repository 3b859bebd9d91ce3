#pragma once
// A sound source on a scene object; forwards to the process's audio device.
#include <string>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource();
  AudioClipPtr clip;
  bool loop = false;

  int id() const { return id_; }
  // The volume as set (may be outside [0, 1]: -80 means silent); the device gets it clamped.
  float volume() const { return volume_; }
  void SetVolume(float v);
  float pitch() const { return pitch_; }
  void SetPitch(float p);

  void PlayOneShot(const AudioClipPtr& c);
  void Play() { PlayDelayed(0.0f); }
  void PlayDelayed(float seconds);
  void Stop();
  bool isPlaying() const { return playing_; }

  // Names of the clips played (one-shots and starts) since the last call, for the driver.
  static std::vector<std::string> TakePlayed();

 protected:
  void OnDestroy() override;

 private:
  float DeviceVolume() const;
  int id_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
};

}  // namespace engine
