#include "engine/AudioSource.h"

namespace engine {
namespace {
int g_nextSource = 1;
}

AudioSource::AudioSource() : id_(g_nextSource++) {}

float AudioSource::DeviceVolume() const {
  return volume_ < 0 ? 0.0f : (volume_ > 1 ? 1.0f : volume_);
}

void AudioSource::SetVolume(float v) {
  volume_ = v;
  Audio::Device().SetVolume(id_, DeviceVolume());
}

void AudioSource::SetPitch(float p) {
  pitch_ = p;
  Audio::Device().SetPitch(id_, p);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c) {
  if (!c) return;
  Audio::Device().PlayOneShot(id_, c, DeviceVolume(), pitch_);
}

void AudioSource::PlayDelayed(float seconds) {
  if (!clip) return;
  playing_ = true;
  Audio::Device().Play(id_, clip, DeviceVolume(), pitch_, loop, seconds);
}

void AudioSource::Stop() {
  playing_ = false;
  Audio::Device().Stop(id_);
}

void AudioSource::OnDestroy() { Audio::Device().Stop(id_); }

}  // namespace engine
