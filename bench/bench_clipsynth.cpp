// Start-up cost of synthesising the game's sounds (runs before the first frame, also in the
// browser, so it should stay far below a frame budget's worth of hitching).
#include <benchmark/benchmark.h>

#include "components/audio/ClipSynth.h"

static void BM_SynthesizeAll(benchmark::State& state) {
  for (auto _ : state) {
    auto clips = ClipSynth::SynthesizeAll();
    benchmark::DoNotOptimize(clips);
  }
}
BENCHMARK(BM_SynthesizeAll)->Unit(benchmark::kMillisecond);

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
