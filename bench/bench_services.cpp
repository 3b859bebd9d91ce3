// What the hosted services cost the game, headless, against the same game without them in the
// same run:
//   BM_NormalPlayFrame/0 · /1     a frame of normal play (idle auto-lift, floating texts)
//                                 without · with the local ad network and backend installed
//                                 (the ad dispatcher's pass and the auto-load loop run in both;
//                                 only with services do they reach a network). Goal: /1 within
//                                 20 us of /0.
//   BM_FrameWithAnalyticsEvent    a frame in which the game logs one analytics event (the
//                                 backend writes it to a file in a temporary data directory)
//   BM_FrameWithAdResult          a frame whose dispatcher pass runs one result posted from
//                                 another thread
//   BM_StartUp/0 · /1             launch and the first frame, without · with the services, the
//                                 network absent (remote configuration and collector on a host
//                                 that does not resolve). Goal: /1 within 10 ms of /0.
//   BM_StartUpHalfSecond/0 · /1   the same plus 30 frames: the backend's start, fetch and
//                                 upload all begin in them
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/driver/CommandInterpreter.h"
#include "app/scene/GameApp.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "platform/services/ServicePlatforms.h"
#include "services/ads/RuntimeHelper.h"
#include "services/backend/GameTracking.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;

void Quiet() {
  engine::Log::SetEcho(false);
  engine::Prefs::Use(std::make_unique<engine::MemoryPrefsBackend>());
  engine::Random::Seed(7);
  engine::Clock::SetFixed(1780000000000000, 0);
}

// A data directory whose settings point the backend at hosts that cannot be reached.
fs::path OfflineDataDir() {
  const fs::path dir = fs::temp_directory_path() / ("lifter_bench_services_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "services.json") << R"({"remoteConfigUrl":"http://config.lifter.invalid/remote-config.json",
                                              "collectorUrl":"http://collector.lifter.invalid/events",
                                              "uploadIntervalSeconds":1})";
  return dir;
}

// Normal play: the setup done, five seconds in.
bool StartPlaying(GameApp& app) {
  if (!app.Launch()) return false;
  CommandInterpreter driver(app, {});
  bool failed = false;
  for (const char* line : {"frames 1", "click Gender1", "click StartGameBtn", "run 5"}) driver.Execute(line, &failed);
  return true;
}

void BM_NormalPlayFrame(benchmark::State& state) {
  Quiet();
  const fs::path dir = OfflineDataDir();
  std::unique_ptr<ServicePlatforms> services;
  if (state.range(0)) services = std::make_unique<ServicePlatforms>(ServicePlatforms::Options{dir.string(), false});
  {
    GameApp app;
    if (!StartPlaying(app)) {
      state.SkipWithError("content did not load");
      return;
    }
    if (services) services->Settle();
    for (auto _ : state) {
      app.Frame(kStep);
      engine::Log::Take();  // the log would otherwise grow with every lift
    }
    app.Quit();
  }
  services.reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_NormalPlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameWithAnalyticsEvent(benchmark::State& state) {
  Quiet();
  const fs::path dir = OfflineDataDir();
  auto services = std::make_unique<ServicePlatforms>(ServicePlatforms::Options{dir.string(), false});
  {
    GameApp app;
    if (!StartPlaying(app)) {
      state.SkipWithError("content did not load");
      return;
    }
    services->Settle();
    for (auto _ : state) {
      GameTracking::LogEvent("mission_pvp_count", "pvp", 5);
      app.Frame(kStep);
      engine::Log::Take();
    }
    app.Quit();
  }
  services.reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_FrameWithAnalyticsEvent)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameWithAdResult(benchmark::State& state) {
  Quiet();
  GameApp app;
  if (!StartPlaying(app)) {
    state.SkipWithError("content did not load");
    return;
  }
  int ran = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::thread([&ran] { RuntimeHelper::RunOnMainThread([&ran] { ++ran; }); }).join();
    state.ResumeTiming();
    app.Frame(kStep);
    engine::Log::Take();
  }
  if (ran != int(state.iterations())) state.SkipWithError("a posted result did not run");
  app.Quit();
}
BENCHMARK(BM_FrameWithAdResult)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void StartUp(benchmark::State& state, int extraFrames) {
  Quiet();
  const fs::path dir = OfflineDataDir();
  for (auto _ : state) {
    const auto t0 = SteadyClock::now();
    std::unique_ptr<ServicePlatforms> services;
    if (state.range(0)) services = std::make_unique<ServicePlatforms>(ServicePlatforms::Options{dir.string(), true});
    auto app = std::make_unique<GameApp>();
    if (!app->Launch()) {
      state.SkipWithError("content did not load");
      return;
    }
    for (int i = 0; i <= extraFrames; ++i) app->Frame(kStep);
    const auto t1 = SteadyClock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    app.reset();  // quitting is not start-up
    services.reset();
    engine::Log::Take();
  }
  fs::remove_all(dir);
}

void BM_StartUp(benchmark::State& state) { StartUp(state, 0); }
BENCHMARK(BM_StartUp)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_StartUpHalfSecond(benchmark::State& state) { StartUp(state, 30); }
BENCHMARK(BM_StartUpHalfSecond)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
