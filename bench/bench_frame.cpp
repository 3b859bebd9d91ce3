// Logic cost of one frame of normal play, headless: idle auto-lift running, floating texts
// rising. Memory store, so the figure is the game's own work (the disk flush is bench_save's).
// Its reference is real time: `x_real_time` is how many seconds of play at 60 fps one second
// of computing simulates.
#include <benchmark/benchmark.h>

#include "app/driver/CommandInterpreter.h"
#include "app/scene/GameApp.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"

namespace {

void BM_NormalPlayFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
  engine::Random::Seed(7);
  engine::Clock::SetFixed(1780000000000000, 0);
  GameApp app;
  if (!app.Launch()) {
    state.SkipWithError("content did not load");
    return;
  }
  CommandInterpreter driver(app, {});
  bool failed = false;
  for (const char* line : {"frames 1", "click Gender1", "click StartGameBtn", "run 5"}) driver.Execute(line, &failed);
  for (auto _ : state) {
    app.Frame(1.0f / 60.0f);
    engine::Log::Take();  // the log would otherwise grow with every lift
  }
  state.counters["x_real_time"] =
      benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
  app.Quit();
}
BENCHMARK(BM_NormalPlayFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
