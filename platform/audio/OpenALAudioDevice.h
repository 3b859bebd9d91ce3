#pragma once
// Sound output through plain OpenAL 1.1: OpenAL Soft on the desktop, and Emscripten's built-in
// OpenAL (WebAudio) in the browser, so no ALC extension is used. Each engine source owns one AL
// source for its music; one-shots play on a shared pool of AL sources so they can overlap.
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/AudioDevice.h"

class OpenALAudioDevice final : public engine::AudioDevice {
 public:
  static constexpr int kOneShotVoices = 12;

  // Opens the default output device. Without one it logs a single line and returns nullptr, and
  // the caller keeps the silent device.
  static std::unique_ptr<OpenALAudioDevice> Create();
  ~OpenALAudioDevice() override;
  OpenALAudioDevice(const OpenALAudioDevice&) = delete;
  OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

  // A one-shot plays at `volume` and follows later SetVolume calls of its source. When every
  // pooled voice is busy, the one playing longest is cut off. A clip not made yet is skipped.
  void PlayOneShot(int source, const engine::AudioClipPtr& clip, float volume,
                   float pitch) override;
  // A clip not made yet starts once it is, `delaySeconds` at the earliest.
  void Play(int source, const engine::AudioClipPtr& clip, float volume, float pitch, bool loop,
            float delaySeconds) override;
  // Stops the source's music (and a start still waiting) and its one-shots.
  void Stop(int source) override;
  void SetVolume(int source, float volume) override;
  void SetPitch(int source, float pitch) override;
  // Pauses every playing sound and holds waiting starts; resuming continues them. One-shots
  // asked for while paused are dropped rather than heard in the background.
  void SetPaused(bool paused) override;
  // Counts down delayed music starts in real seconds.
  void Update(float realDelta) override;
  const char* Name() const override { return "openal"; }

 private:
  struct Channel {  // one engine source
    ALuint music = 0;
    float volume = 1.0f;
    float pitch = 1.0f;
    float startIn = -1.0f;  // real seconds until the music starts; < 0 when nothing waits
    engine::AudioClipPtr waiting;  // a music clip to set up once it is made
    bool loop = false;             // for `waiting`
  };
  struct Voice {  // one pooled one-shot source
    ALuint source = 0;
    int owner = -1;        // engine source whose one-shot it plays
    uint64_t started = 0;  // play order, to reuse the oldest when all are busy
  };

  OpenALAudioDevice(ALCdevice* device, ALCcontext* context);
  Channel* ChannelFor(int source);
  ALuint BufferFor(const engine::AudioClipPtr& clip);
  static bool Pending(const engine::AudioClipPtr& clip);
  bool SetUpMusic(Channel& channel, const engine::AudioClipPtr& clip, bool loop);
  Voice* TakeVoice();
  static bool IsBusy(ALuint source);
  static bool Failed(const char* what);

  ALCdevice* device_;
  ALCcontext* context_;
  std::map<int, Channel> channels_;
  std::vector<Voice> voices_;
  // Keyed by the clip's address; the clip is kept alive so that address is never reused.
  std::map<const engine::AudioClip*, std::pair<engine::AudioClipPtr, ALuint>> buffers_;
  std::vector<ALuint> pausedSources_;
  uint64_t playCount_ = 0;
  bool paused_ = false;
};
