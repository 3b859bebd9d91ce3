// Cost of synthesising the game's sounds. In the game none of it runs on the main thread before
// the first frame: a worker thread makes the effects and the background music while the window
// opens (in the browser a clip a frame, after the first), and the home variations are made only
// when asked for, which the game never does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "components/audio/ClipSynth.h"

namespace {

double Megabytes(const std::vector<engine::AudioClipPtr>& clips) {
  double bytes = 0;
  for (const auto& clip : clips) bytes += double(clip->samples.size() * sizeof(int16_t));
  return bytes / 1e6;
}

}  // namespace

static void BM_SynthesizeAll(benchmark::State& state) {
  double mb = 0;
  for (auto _ : state) {
    auto clips = ClipSynth::SynthesizeAll();
    benchmark::DoNotOptimize(clips);
    mb = Megabytes(clips.All());
  }
  state.counters["clip_MB"] = mb;
}
BENCHMARK(BM_SynthesizeAll)->Unit(benchmark::kMillisecond);

// What the game makes in a run: the effects and the background music.
static void BM_MadeInARun(benchmark::State& state) {
  double mb = 0;
  for (auto _ : state) {
    const std::vector<engine::AudioClipPtr> clips = {
        ClipSynth::Click(),       ClipSynth::Pop(),         ClipSynth::Coin(),
        ClipSynth::RisingChime(), ClipSynth::Fanfare(),     ClipSynth::FallingTone(),
        ClipSynth::DrumHit(),     ClipSynth::Sparkle(),     ClipSynth::BackgroundLoop()};
    benchmark::DoNotOptimize(clips);
    mb = Megabytes(clips);
  }
  state.counters["clip_MB"] = mb;
}
BENCHMARK(BM_MadeInARun)->Unit(benchmark::kMillisecond);

static void BM_BackgroundLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ClipSynth::BackgroundLoop());
}
BENCHMARK(BM_BackgroundLoop)->Unit(benchmark::kMillisecond);

static void BM_SoundEffects(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ClipSynth::Click());
    benchmark::DoNotOptimize(ClipSynth::Pop());
    benchmark::DoNotOptimize(ClipSynth::Coin());
    benchmark::DoNotOptimize(ClipSynth::RisingChime());
    benchmark::DoNotOptimize(ClipSynth::Fanfare());
    benchmark::DoNotOptimize(ClipSynth::FallingTone());
    benchmark::DoNotOptimize(ClipSynth::DrumHit());
    benchmark::DoNotOptimize(ClipSynth::Sparkle());
  }
}
BENCHMARK(BM_SoundEffects)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
