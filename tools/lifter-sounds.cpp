// Writes every synthesised game sound as a 16-bit WAV file, so a person can listen to them.
// Usage: lifter-sounds [folder]   (default: ./lifter-sounds)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "components/audio/ClipSynth.h"

namespace {

void PutLE(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const engine::AudioClip& clip) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
  out.write("RIFF", 4);
  PutLE(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLE(out, 16, 4);  // format chunk size
  PutLE(out, 1, 2);   // PCM
  PutLE(out, 1, 2);   // mono
  PutLE(out, uint32_t(clip.sampleRate), 4);
  PutLE(out, uint32_t(clip.sampleRate) * 2, 4);  // bytes per second
  PutLE(out, 2, 2);                              // bytes per frame
  PutLE(out, 16, 2);                             // bits per sample
  out.write("data", 4);
  PutLE(out, dataBytes, 4);
  for (int16_t x : clip.samples) PutLE(out, uint32_t(uint16_t(x)), 2);
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "lifter-sounds";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(),
                 error.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const auto& clip : ClipSynth::SynthesizeAll().All()) {
    const auto path = folder / (clip->name + ".wav");
    if (WriteWav(path, *clip)) {
      std::printf("%-40s %6.2f s\n", path.string().c_str(), double(clip->Length()));
    } else {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
