#pragma once
// The sound output behind the engine's audio sources. Sources are small integer ids handed out by
// the engine; volumes are linear gains already clamped to [0, 1].
#include <memory>

#include "engine/AudioClip.h"

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Play once on the source, mixed over whatever the source already plays.
  virtual void PlayOneShot(int source, const AudioClipPtr& clip, float volume, float pitch) = 0;
  // Replace what the source plays with this clip, audible after `delaySeconds`.
  virtual void Play(int source, const AudioClipPtr& clip, float volume, float pitch, bool loop,
                    float delaySeconds) = 0;
  virtual void Stop(int source) = 0;
  // Applies at once to everything the source is playing, one-shots included.
  virtual void SetVolume(int source, float volume) = 0;
  virtual void SetPitch(int source, float pitch) { (void)source; (void)pitch; }
  // App paused (focus lost) or resumed.
  virtual void SetPaused(bool paused) { (void)paused; }
  // Called once a frame with real seconds (devices that schedule delayed starts).
  virtual void Update(float realDelta) { (void)realDelta; }
  virtual const char* Name() const = 0;
};

// Plays nothing: headless runs and machines without a sound device.
class SilentAudioDevice final : public AudioDevice {
 public:
  void PlayOneShot(int, const AudioClipPtr&, float, float) override {}
  void Play(int, const AudioClipPtr&, float, float, bool, float) override {}
  void Stop(int) override {}
  void SetVolume(int, float) override {}
  const char* Name() const override { return "silent"; }
};

// The process's current device (silent until a platform installs one).
class Audio {
 public:
  static AudioDevice& Device();
  static void Use(std::unique_ptr<AudioDevice> device);
};

}  // namespace engine
