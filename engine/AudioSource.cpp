/*
 * Forwards each source's calls to the current device under an id drawn from a shared counter.
 * Volume is stored as set and clamped on its way out. Starts and one-shots also add the clip's
 * name to a shared list, which TakePlayed hands over and empties.
 */
#include "engine/AudioSource.h"

namespace engine {
namespace {
int g_nextSource = 1;
std::vector<std::string>& Played() {
  static std::vector<std::string> played;
  return played;
}
void NotePlayed(const AudioClipPtr& c) {
  auto& p = Played();
  if (p.size() >= 1000) p.erase(p.begin(), p.begin() + 500);  // nobody is asking: keep it bounded
  p.push_back(c->name);
}
}  // namespace

std::vector<std::string> AudioSource::TakePlayed() {
  std::vector<std::string> out;
  out.swap(Played());
  return out;
}

AudioSource::AudioSource() : id_(g_nextSource++) {}

// A stored -80 reaches the device as 0, and 1.5 as 1.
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
  // NotePlayed reads the clip's name, so null has to leave first.
  if (!c) return;
  NotePlayed(c);
  Audio::Device().PlayOneShot(id_, c, DeviceVolume(), pitch_);
}

void AudioSource::PlayDelayed(float seconds) {
  if (!clip) return;
  NotePlayed(clip);
  playing_ = true;
  Audio::Device().Play(id_, clip, DeviceVolume(), pitch_, loop, seconds);
}

void AudioSource::Stop() {
  playing_ = false;
  Audio::Device().Stop(id_);
}

void AudioSource::OnDestroy() { Audio::Device().Stop(id_); }

}  // namespace engine
