// Start-up cost of the game's own work, headless: reading the content (the four JSON assets and
// the names) and building the game scene on it, as a launch does before the first frame. The
// float-column parse is the designer tools' convert. Memory store, no device.
#include <benchmark/benchmark.h>

#include <string>

#include "app/scene/GameApp.h"
#include "app/scene/GameScene.h"
#include "core/ContentJson.h"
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

// The four shipped assets from their texts: Read (the quick scan) against ReadGeneral, the JSON
// library's document that Read falls back to, which read them all before the quick scan.
template <bool kGeneral>
void BM_ContentRead(benchmark::State& state) {
  engine::Log::SetEcho(false);
  std::string texts[4];
  const char* names[4] = {GameContent::LIST_ITEM_FILE, GameContent::UPGRADE_DATA_FILE,
                          GameContent::SCALE_DATA_FILE, GameContent::GAME_DATA_FILE};
  for (int i = 0; i < 4; ++i)
    if (!engine::Resources::LoadText(names[i], &texts[i])) {
      state.SkipWithError("content missing");
      return;
    }
  for (auto _ : state) {
    GameContent c;
    std::string error;
    const bool ok = kGeneral ? ContentJson::ReadGeneral(texts[0], &c.listItem, &error) &&
                                   ContentJson::ReadGeneral(texts[1], &c.upgradeData, &error) &&
                                   ContentJson::ReadGeneral(texts[2], &c.scaleData, &error) &&
                                   ContentJson::ReadGeneral(texts[3], &c.gameData, &error)
                             : ContentJson::Read(texts[0], &c.listItem, &error) &&
                                   ContentJson::Read(texts[1], &c.upgradeData, &error) &&
                                   ContentJson::Read(texts[2], &c.scaleData, &error) &&
                                   ContentJson::Read(texts[3], &c.gameData, &error);
    if (!ok) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(c.scaleData.ListScale.data());
  }
}
BENCHMARK(BM_ContentRead<false>)->Name("BM_ContentRead/quick")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ContentRead<true>)->Name("BM_ContentRead/general")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
