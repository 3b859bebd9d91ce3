// Start-up cost of the game's own work, headless: reading the content (the four JSON assets and
// the names) and building the game scene on it, as a launch does before the first frame. The
// float-column parse is the designer tools' convert. Memory store, no device.
#include <benchmark/benchmark.h>

#include <string>

#include "app/scene/GameApp.h"
#include "app/scene/GameScene.h"
#include "core/GameConstant.h"
#include "core/GameContent.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace {

void BM_ContentLoad(benchmark::State& state) {
  engine::Log::SetEcho(false);
  for (auto _ : state) {
    GameContent content;
    std::string error;
    if (!GameContent::Load(&content, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(content.scaleData.ListScale.data());
  }
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The shipped body-shape columns (about 2000 decimals), as ScaleData::Convert reads them.
void BM_FloatColumns(benchmark::State& state) {
  engine::Log::SetEcho(false);
  GameContent content;
  std::string error;
  if (!GameContent::Load(&content, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(GameConstant::stringToFloatArray(content.scaleData._hipList));
    benchmark::DoNotOptimize(GameConstant::stringToFloatArray(content.scaleData._headList));
  }
}
BENCHMARK(BM_FloatColumns)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

const GameContent* g_content = nullptr;  // what BM_BuildGameScene builds on

// A new player's launch: the content is read once, the scene built each time.
void BM_BuildGameScene(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Random::Seed(7);
  engine::Clock::SetFixed(1780000000000000, 0);
  GameContent content;
  std::string error;
  if (!GameContent::Load(&content, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  g_content = &content;
  for (auto _ : state) {
    engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
    GameApp app;
    app.LaunchScene([](engine::Scene& scene) { BuildGameScene(scene, *g_content); });
    app.Quit();
    engine::Log::Take();
  }
}
BENCHMARK(BM_BuildGameScene)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
