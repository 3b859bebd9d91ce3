#pragma once
// A sound held in memory: mono 16-bit PCM, the form the sound output takes, at half the size of
// float samples.
//
// A clip may be handed out before its samples exist, while they are made on another thread or
// on a later frame: until Ready() is true nothing may read `samples`. Request() asks for a clip
// that is made only on demand; it does nothing for a clip that is ready or already on its way.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<int16_t> samples;

  AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Seconds; 0 while the samples are still to be made.
  float Length() const {
    return Ready() && sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f;
  }

  bool Ready() const { return ready_.load(std::memory_order_acquire); }
  void Request() const {
    if (!Ready() && request_) request_();
  }

  // For the maker of a clip that is not made yet: call before handing the clip out.
  void MakeLater(std::function<void()> request) {
    ready_.store(false, std::memory_order_relaxed);
    request_ = std::move(request);
  }
  // For the maker: publishes `samples` (written before this call) to every thread.
  void MarkReady() { ready_.store(true, std::memory_order_release); }

 private:
  std::atomic<bool> ready_{true};
  std::function<void()> request_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
