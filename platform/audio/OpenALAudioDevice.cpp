/*
 * Plays the engine's sounds through OpenAL, with one AL source per engine source for music and a
 * shared pool of voices for one-shots. Both take their AL buffers from a cache that uploads a clip
 * on first use. Music that is delayed, still being made or asked for during a pause is parked in
 * its channel, and Update starts it, so Update must run every frame. AL keeps an error until it is
 * read, so the code clears old errors before the steps it checks with Failed.
 */
#include "platform/audio/OpenALAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace {

float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// AL rejects a pitch of zero or below.
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.05f, 4.0f) : 1.0f; }

// Mono sources heard as they are, not placed in space.
void MakeFlat(ALuint source) {
  // A position of zero relative to the listener, with no rolloff, keeps the gain independent of
  // where the listener is.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

}  // namespace

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Create() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    engine::Log::Warning("no audio device: the game runs silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // On failure the context goes before the device, as a device with a live context cannot be
  // closed.
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    engine::Log::Warning("no audio context: the game runs silent");
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  engine::Log::Info(std::string("audio device: ") + (name ? name : "(unnamed)"));
  return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(device, context));
}

OpenALAudioDevice::OpenALAudioDevice(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
  // Clears any earlier error, which would otherwise be blamed on the first voice.
  alGetError();
  for (int i = 0; i < kOneShotVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;  // fewer voices than asked: fewer overlapping sounds
    MakeFlat(source);
    voices_.push_back({source});
  }
  if (int(voices_.size()) < kOneShotVoices) {
    engine::Log::Warning("audio: only " + std::to_string(voices_.size()) + " one-shot voices");
  }
}

OpenALAudioDevice::~OpenALAudioDevice() {
  // Sources first: a buffer still attached to a source cannot be deleted.
  for (Voice& v : voices_) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
  }
  for (auto& [id, channel] : channels_) {
    // Zero marks a channel whose AL source could not be created.
    if (channel.music == 0) continue;
    alSourceStop(channel.music);
    alSourcei(channel.music, AL_BUFFER, 0);
    alDeleteSources(1, &channel.music);
  }
  // Buffers are deleted while the context is still current; after that it is released, destroyed
  // and the device closed, in that order.
  for (auto& [address, entry] : buffers_) alDeleteBuffers(1, &entry.second);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenALAudioDevice::Failed(const char* what) {
  // Reading the error also clears it, so a call whose result is ignored still logs the problem and
  // resets the state.
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR) return false;
  engine::Log::Error(std::string("audio: OpenAL error ") + std::to_string(error) + " in " + what);
  return true;
}

bool OpenALAudioDevice::IsBusy(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  // A paused source counts as busy, so a sound held by SetPaused is not taken for an idle voice.
  return state == AL_PLAYING || state == AL_PAUSED;
}

OpenALAudioDevice::Channel* OpenALAudioDevice::ChannelFor(int source) {
  // A channel is made once per engine source. If its AL source fails, the entry stays with music 0
  // and is not tried again, though volume and pitch are still recorded.
  auto [it, added] = channels_.try_emplace(source);
  if (added) {
    alGetError();
    alGenSources(1, &it->second.music);
    if (Failed("creating a music source")) it->second.music = 0;
    else MakeFlat(it->second.music);
  }
  return &it->second;
}

ALuint OpenALAudioDevice::BufferFor(const engine::AudioClipPtr& clip) {
  // A null clip is never stored, so it misses here and is logged below.
  const auto found = buffers_.find(clip.get());
  if (found != buffers_.end()) return found->second.second;
  if (!clip || !clip->Ready() || clip->samples.empty() || clip->sampleRate <= 0) {
    engine::Log::Warning("audio: nothing to play (" +
                         (clip ? "empty clip " + clip->name : std::string("no clip")) + ")");
    return 0;
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (Failed("creating a buffer")) return 0;
  // AL wants the size in bytes: 1000 samples are passed as 2000.
  alBufferData(buffer, AL_FORMAT_MONO16, clip->samples.data(),
               ALsizei(clip->samples.size() * sizeof(int16_t)), ALsizei(clip->sampleRate));
  if (Failed(("uploading " + clip->name).c_str())) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  // Stored after a successful upload, so a clip that failed is tried again next time. Entries stay
  // until the device is destroyed.
  buffers_.emplace(clip.get(), std::make_pair(clip, buffer));
  return buffer;
}

// A clip still being made: asked for, and reported not ready. Effects asked for now are skipped
// (heard late they would be out of step); music waits for it.
bool OpenALAudioDevice::Pending(const engine::AudioClipPtr& clip) {
  // A null clip is not pending; it goes on to BufferFor, which logs it.
  if (!clip || clip->Ready()) return false;
  clip->Request();
  return true;
}

// Returns the first idle voice, or else stops the one with the lowest play number. With all voices
// busy and numbers 7, 5 and 9 among them, 5 goes if it is the lowest. Null means the pool is
// empty.
OpenALAudioDevice::Voice* OpenALAudioDevice::TakeVoice() {
  Voice* oldest = nullptr;
  for (Voice& v : voices_) {
    if (!IsBusy(v.source)) return &v;
    if (!oldest || v.started < oldest->started) oldest = &v;
  }
  if (oldest) alSourceStop(oldest->source);
  return oldest;
}

void OpenALAudioDevice::PlayOneShot(int source, const engine::AudioClipPtr& clip, float volume,
                                    float pitch) {
  // The pause is tested first, so a one-shot dropped during a pause does not request its clip
  // either.
  if (paused_ || Pending(clip)) return;
  const ALuint buffer = BufferFor(clip);
  if (buffer == 0) return;
  Voice* voice = TakeVoice();
  if (!voice) return;  // no voices could be created; already logged at start-up
  alGetError();
  alSourcei(voice->source, AL_BUFFER, ALint(buffer));
  alSourcei(voice->source, AL_LOOPING, AL_FALSE);
  alSourcef(voice->source, AL_GAIN, ClampVolume(volume));
  alSourcef(voice->source, AL_PITCH, ClampPitch(pitch));
  alSourcePlay(voice->source);
  if (Failed(("playing " + clip->name).c_str())) return;
  voice->owner = source;
  // Counting from 1 gives every started sound a higher number than those before it, which
  // TakeVoice relies on.
  voice->started = ++playCount_;
}

void OpenALAudioDevice::Play(int source, const engine::AudioClipPtr& clip, float volume,
                             float pitch, bool loop, float delaySeconds) {
  Channel* channel = ChannelFor(source);
  // Stored in the channel because SetUpMusic reads them from there, possibly much later when
  // called from Update.
  channel->volume = ClampVolume(volume);
  channel->pitch = ClampPitch(pitch);
  // A new Play replaces a start still waiting from an earlier one.
  channel->startIn = -1.0f;
  channel->waiting = nullptr;
  if (channel->music == 0) return;  // logged when the source could not be made
  // Music has to stop first: AL refuses to change the buffer of a playing source.
  alSourceStop(channel->music);
  if (Pending(clip)) {
    // Set up and started by Update once made, no sooner than asked.
    channel->waiting = clip;
    channel->loop = loop;
    channel->startIn = std::isfinite(delaySeconds) ? std::max(delaySeconds, 0.0f) : 0.0f;
    return;
  }
  if (!SetUpMusic(*channel, clip, loop)) return;
  // A start while paused waits for the resume instead of playing behind the player's back.
  if (delaySeconds > 0.0f || paused_) {
    // Music asked for without delay during a pause gets 0 here, so the first Update after the
    // resume starts it.
    channel->startIn = std::isfinite(delaySeconds) ? std::max(delaySeconds, 0.0f) : 0.0f;
  } else {
    alSourcePlay(channel->music);
    Failed(("playing " + clip->name).c_str());
  }
}

// Expects a stopped source. Returns false when there is no buffer or AL reports an error, and the
// caller must then not start the music.
bool OpenALAudioDevice::SetUpMusic(Channel& channel, const engine::AudioClipPtr& clip, bool loop) {
  const ALuint buffer = BufferFor(clip);
  if (buffer == 0) return false;
  alGetError();
  alSourcei(channel.music, AL_BUFFER, ALint(buffer));
  alSourcei(channel.music, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(channel.music, AL_GAIN, channel.volume);
  alSourcef(channel.music, AL_PITCH, channel.pitch);
  return !Failed(("setting up " + clip->name).c_str());
}

void OpenALAudioDevice::Stop(int source) {
  // Uses find rather than ChannelFor, so stopping an unknown source does not create an AL source
  // for it.
  const auto it = channels_.find(source);
  if (it != channels_.end()) {
    it->second.startIn = -1.0f;
    it->second.waiting = nullptr;
    if (it->second.music != 0) alSourceStop(it->second.music);
  }
  for (Voice& v : voices_) {
    if (v.owner == source) alSourceStop(v.source);
  }
}

void OpenALAudioDevice::SetVolume(int source, float volume) {
  Channel* channel = ChannelFor(source);
  // Keeping the value also covers music still waiting, which picks it up when it is set up.
  channel->volume = ClampVolume(volume);
  if (channel->music != 0) alSourcef(channel->music, AL_GAIN, channel->volume);
  for (Voice& v : voices_) {
    if (v.owner == source && IsBusy(v.source)) alSourcef(v.source, AL_GAIN, channel->volume);
  }
}

void OpenALAudioDevice::SetPitch(int source, float pitch) {
  Channel* channel = ChannelFor(source);
  channel->pitch = ClampPitch(pitch);
  if (channel->music != 0) alSourcef(channel->music, AL_PITCH, channel->pitch);
  for (Voice& v : voices_) {
    if (v.owner == source && IsBusy(v.source)) alSourcef(v.source, AL_PITCH, channel->pitch);
  }
}

void OpenALAudioDevice::SetPaused(bool paused) {
  // Repeated calls with the same value are ignored.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    auto pauseIfPlaying = [this](ALuint source) {
      ALint state = AL_STOPPED;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) return;
      alSourcePause(source);
      // Recording just the sources that were playing keeps the resume from starting idle ones.
      pausedSources_.push_back(source);
    };
    for (Voice& v : voices_) pauseIfPlaying(v.source);
    for (auto& [id, channel] : channels_) {
      if (channel.music != 0) pauseIfPlaying(channel.music);
    }
    return;
  }
  for (ALuint source : pausedSources_) {
    // A source stopped or restarted during the pause is no longer ours to resume.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(source);
  }
  pausedSources_.clear();
}

void OpenALAudioDevice::Update(float realDelta) {
  // Delays do not run down during a pause.
  if (paused_) return;
  for (auto& [id, channel] : channels_) {
    if (channel.startIn < 0.0f) continue;
    // A negative frame time counts as zero. A delay of 0.05 with frames of 0.02 leaves 0.03, then
    // 0.01, and starts on the third frame.
    channel.startIn -= std::max(realDelta, 0.0f);
    if (channel.startIn > 0.0f) continue;
    if (channel.waiting) {
      if (!channel.waiting->Ready()) {
        // Zero, not a negative value, because negative means nothing is waiting and the start
        // would be lost.
        channel.startIn = 0.0f;  // due: starts on the first frame the clip is made
        continue;
      }
      const engine::AudioClipPtr clip = std::move(channel.waiting);
      channel.waiting = nullptr;
      if (!SetUpMusic(channel, clip, channel.loop)) {
        // A clip that cannot be set up is given up instead of being retried each frame.
        channel.startIn = -1.0f;
        continue;
      }
    }
    channel.startIn = -1.0f;
    alSourcePlay(channel.music);
    Failed("starting music");
  }
}
