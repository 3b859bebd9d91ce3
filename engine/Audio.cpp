/*
 * Holds the process's one device, built silent on first use; installing null brings silence back,
 * so Device() can dereference without a check.
 */
#include "engine/AudioDevice.h"

namespace engine {
namespace {
std::unique_ptr<AudioDevice>& Current() {
  static std::unique_ptr<AudioDevice> d = std::make_unique<SilentAudioDevice>();
  return d;
}
}  // namespace

AudioDevice& Audio::Device() { return *Current(); }
void Audio::Use(std::unique_ptr<AudioDevice> device) {
  Current() = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

}  // namespace engine
