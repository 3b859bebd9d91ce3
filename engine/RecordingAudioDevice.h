#pragma once
// An audio device for tests: plays nothing, records every call in order and keeps each source's
// current volume, so a test can assert on what the game asked the sound output to do.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/AudioDevice.h"

namespace engine {

class RecordingAudioDevice final : public AudioDevice {
 public:
  enum class CallKind { OneShot, Play, Stop, Volume, Pitch, Paused };

  struct Call {
    CallKind kind = CallKind::OneShot;
    int source = 0;
    std::string clip;  // clip name; empty without a clip
    float volume = 0;     // OneShot, Play, Volume
    float pitch = 1;      // OneShot, Play, Pitch
    bool loop = false;    // Play
    float delay = 0;      // Play, seconds
    bool paused = false;  // Paused
  };

  void PlayOneShot(int source, const AudioClipPtr& clip, float volume, float pitch) override {
    volumes_[source] = volume;
    Call& c = Record(CallKind::OneShot, source);
    c.clip = NameOf(clip);
    c.volume = volume;
    c.pitch = pitch;
  }
  void Play(int source, const AudioClipPtr& clip, float volume, float pitch, bool loop,
            float delaySeconds) override {
    volumes_[source] = volume;
    Call& c = Record(CallKind::Play, source);
    c.clip = NameOf(clip);
    c.volume = volume;
    c.pitch = pitch;
    c.loop = loop;
    c.delay = delaySeconds;
  }
  void Stop(int source) override { Record(CallKind::Stop, source); }
  void SetVolume(int source, float volume) override {
    volumes_[source] = volume;
    Record(CallKind::Volume, source).volume = volume;
  }
  void SetPitch(int source, float pitch) override { Record(CallKind::Pitch, source).pitch = pitch; }
  void SetPaused(bool paused) override { Record(CallKind::Paused, 0).paused = paused; }
  const char* Name() const override { return "recording"; }

  // The calls since the last Take, oldest first; clears them.
  std::vector<Call> Take() { return std::exchange(calls_, {}); }
  const std::vector<Call>& Calls() const { return calls_; }

  // The volume a source was last given (by SetVolume, Play or PlayOneShot, which all carry the
  // source's volume); 1 for a source never given one. Take does not reset it.
  float Volume(int source) const {
    const auto it = volumes_.find(source);
    return it == volumes_.end() ? 1.0f : it->second;
  }

 private:
  Call& Record(CallKind kind, int source) {
    Call& c = calls_.emplace_back();
    c.kind = kind;
    c.source = source;
    return c;
  }
  static std::string NameOf(const AudioClipPtr& clip) { return clip ? clip->name : std::string(); }

  std::vector<Call> calls_;
  std::map<int, float> volumes_;
};

}  // namespace engine
