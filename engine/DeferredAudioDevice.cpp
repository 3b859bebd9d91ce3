#include "engine/DeferredAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

DeferredAudioDevice::DeferredAudioDevice(Opener open) : open_(std::move(open)) {}

void DeferredAudioDevice::Open() {
  if (opened_) return;
  opened_ = true;
  real_ = open_ ? open_() : nullptr;
  open_ = nullptr;
  std::map<int, Kept> kept = std::exchange(kept_, {});
  if (!real_) return;
  // Paused first: a start handed over while paused waits for the resume.
  if (paused_) real_->SetPaused(true);
  for (const auto& [source, k] : kept) {
    // A play carries the source's volume and pitch.
    if (k.music && (k.music->loop || k.music->startIn > 0.0f)) {
      real_->Play(source, k.music->clip, k.volume.value_or(1.0f), k.pitch.value_or(1.0f), k.music->loop,
                  k.music->startIn);
      continue;
    }
    if (k.volume) real_->SetVolume(source, *k.volume);
    if (k.pitch) real_->SetPitch(source, *k.pitch);
  }
}

void DeferredAudioDevice::PlayOneShot(int source, const AudioClipPtr& clip, float volume, float pitch) {
  if (opened_) {
    if (real_) real_->PlayOneShot(source, clip, volume, pitch);
    return;
  }
  kept_[source].volume = volume;  // the source's volume rides along with each sound
}

void DeferredAudioDevice::Play(int source, const AudioClipPtr& clip, float volume, float pitch, bool loop,
                               float delaySeconds) {
  if (opened_) {
    if (real_) real_->Play(source, clip, volume, pitch, loop, delaySeconds);
    return;
  }
  Kept& k = kept_[source];
  k.volume = volume;
  k.pitch = pitch;
  k.music.reset();  // a play replaces what the source played
  if (!clip) return;
  // A clip made on demand is asked for now, as the real device would, so it is ready when due.
  clip->Request();
  k.music = Music{clip, loop, std::isfinite(delaySeconds) ? std::max(delaySeconds, 0.0f) : 0.0f};
}

void DeferredAudioDevice::Stop(int source) {
  if (opened_) {
    if (real_) real_->Stop(source);
    return;
  }
  const auto it = kept_.find(source);
  if (it != kept_.end()) it->second.music.reset();
}

void DeferredAudioDevice::SetVolume(int source, float volume) {
  if (opened_) {
    if (real_) real_->SetVolume(source, volume);
    return;
  }
  kept_[source].volume = volume;
}

void DeferredAudioDevice::SetPitch(int source, float pitch) {
  if (opened_) {
    if (real_) real_->SetPitch(source, pitch);
    return;
  }
  kept_[source].pitch = pitch;
}

void DeferredAudioDevice::SetPaused(bool paused) {
  if (opened_) {
    if (real_) real_->SetPaused(paused);
    return;
  }
  paused_ = paused;
}

void DeferredAudioDevice::Update(float realDelta) {
  if (opened_) {
    if (real_) real_->Update(realDelta);
    return;
  }
  if (paused_) return;  // waiting starts hold while the game is paused
  for (auto& [source, k] : kept_) {
    if (!k.music) continue;
    k.music->startIn = std::max(k.music->startIn - std::max(realDelta, 0.0f), 0.0f);
    // A single play whose start has passed would be heard late, out of step: gone.
    if (!k.music->loop && k.music->startIn <= 0.0f) k.music.reset();
  }
}

const char* DeferredAudioDevice::Name() const {
  if (!opened_) return "deferred";
  return real_ ? real_->Name() : "silent";
}

}  // namespace engine
