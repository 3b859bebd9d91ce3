// Cost of the game's hottest save path: every lift writes power (stamped, durable), and the
// screens read it back. Runs on a real SQLite save in a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameSave.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/store/SaveStore.h"

namespace {

class TempSave {
 public:
  TempSave() {
    char tmpl[] = "/tmp/lifter-bench-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dir_ = tmpl;
    engine::Log::SetEcho(false);
    where_ = engine::SaveStore::Open(dir_);
  }
  ~TempSave() {
    engine::Prefs::Use(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool OnDisk() const { return where_.rfind("memory", 0) != 0; }

 private:
  std::string dir_;
  std::string where_;
};

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size())));
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(i), v.end());
  return v[i];
}

// One stamped power write: store, stamp (its flush is the one durable commit), flush (nothing
// left), broadcast.
void BM_StampedPowWrite(benchmark::State& state) {
  TempSave save;
  if (!save.OnDisk()) {
    state.SkipWithError("no disk save");
    return;
  }
  std::vector<double> micros;
  micros.reserve(1 << 16);
  const uint64_t commitsBefore = engine::Prefs::WriteCount();
  uint64_t v = 1000000000000;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    GameSave::PlayerPow(++v);
    const auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  state.counters["commits_per_write"] =
      double(engine::Prefs::WriteCount() - commitsBefore) / double(state.iterations());
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
}
BENCHMARK(BM_StampedPowWrite)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PowRead(benchmark::State& state) {
  TempSave save;
  GameSave::PlayerPow(UINT64_MAX / 3);  // 19 digits: close to the longest parse
  for (auto _ : state) benchmark::DoNotOptimize(GameSave::PlayerPow());
}
BENCHMARK(BM_PowRead)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
