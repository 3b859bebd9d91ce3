// One whole seeded duel, headless, through the driver: duel button, the search screen, Fight,
// the first tap, thirty seconds of the countdown with a tap every half second, the result and
// its way home (the doubled claim after a win, home after a defeat). 60 fps of game time at the
// driver's fixed step, memory store. The time per iteration is the wall time of one duel, so
// balance simulations know how many they can play; `won` is the share of duels won.
#include <benchmark/benchmark.h>

#include <string>

#include "app/driver/CommandInterpreter.h"
#include "app/scene/GameApp.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "services/ads/AdsTimerManager.h"

namespace {

void BM_WholeDuel(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
  engine::Random::Seed(11);
  engine::Clock::SetFixed(1780000000000000, 0);
  for (const char* key : {"KEY_ITEM", "KEY_MAX_ITEM"}) engine::Prefs::SetInt(key, 5);
  GameApp app;
  if (!app.Launch()) {
    state.SkipWithError("content did not load");
    return;
  }
  // Unasked boost offers would open over the play area between the duels.
  app.scene()->FindObjectOfType<AdsTimerManager>(true)->SetEnabled(false);
  CommandInterpreter driver(app, {});
  bool failed = false;
  auto run = [&](const std::string& line) {
    const std::string answer = driver.Execute(line, &failed);
    if (failed) state.SkipWithError((line + " -> " + answer).c_str());
    return answer;
  };
  run("run 1");
  int wins = 0, duels = 0;
  for (auto _ : state) {
    run("click PVPBtn");
    run("run 1.6");
    run("click FightBtn");
    run("frames 2");
    run("tap");
    for (int i = 0; i < 59; ++i) {
      run("tap");
      run("run 0.5");
    }
    run("run 1");
    if (run("visible PanelWin") == "1") {
      ++wins;
      run("click EarnDoublePvpBtn");
      run("click BackBtn");
    } else {
      run("click BackBtn2");
      run("run 2.1");
      if (run("visible noThankSuperLift") == "1") run("click noThankSuperLift");
    }
    run("run 0.5");
    ++duels;
    engine::Log::Take();
    if (failed) break;
  }
  state.counters["won"] = duels ? double(wins) / double(duels) : 0.0;
  app.Quit();
}
BENCHMARK(BM_WholeDuel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
