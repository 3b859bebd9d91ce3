#pragma once
// Stands in for a sound output that may not be opened yet: a browser lets a page make sound only
// after the player's first gesture, and opening its audio early only delays the first frame.
//
// Until Open() it keeps what must still be heard once the output opens: each source's volume and
// pitch, the music it was asked to play (its start delay counted down in real seconds, held
// while paused, cancelled by Stop) and the paused state. One-shots, and single plays whose start
// has passed, are dropped: they would be heard out of step. Open() makes the real device and
// hands all of that over; from then on every call goes straight to it.
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/AudioDevice.h"

namespace engine {

class DeferredAudioDevice final : public AudioDevice {
 public:
  // Makes the real device; nullptr when there is none (it says why in the log), and the game
  // stays silent.
  using Opener = std::function<std::unique_ptr<AudioDevice>()>;
  explicit DeferredAudioDevice(Opener open);

  // Opens the real device and hands it the kept state. Once only: later calls do nothing, also
  // after the opener failed (one log line, not one a gesture).
  void Open();
  bool opened() const { return opened_; }

  void PlayOneShot(int source, const AudioClipPtr& clip, float volume, float pitch) override;
  void Play(int source, const AudioClipPtr& clip, float volume, float pitch, bool loop,
            float delaySeconds) override;
  void Stop(int source) override;
  void SetVolume(int source, float volume) override;
  void SetPitch(int source, float pitch) override;
  void SetPaused(bool paused) override;
  void Update(float realDelta) override;
  const char* Name() const override;

 private:
  struct Music {
    AudioClipPtr clip;
    bool loop = false;
    float startIn = 0;  // real seconds until it is heard
  };
  struct Kept {
    std::optional<float> volume, pitch;
    std::optional<Music> music;
  };

  Opener open_;
  std::unique_ptr<AudioDevice> real_;  // after Open; null when it could not be made
  bool opened_ = false;
  bool paused_ = false;
  std::map<int, Kept> kept_;
};

}  // namespace engine
