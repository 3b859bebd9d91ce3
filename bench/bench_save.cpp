// Cost of the game's hottest save path: every lift writes power (stamped, durable), and the
// screens read it back. Runs on a real SQLite save in a temporary directory, against its
// reference in the same run: a bare SQLite commit of one row (WAL, synchronous=FULL), which is
// what one durable write costs whoever makes it.
//   BM_BareSqliteCommit     the reference
//   BM_StampedPowWrite      what a stamped write costs the game's thread (the commit is the
//                           writer thread's), one write a frame
//   BM_LiftWritesToDurable  a lift's three stamped writes in one frame, from the first write
//                           until all are on disk (goal: within the frame, 16.7 ms)
//   BM_LaunchBackup         the copy a launch takes of a played save (SQLite's backup API,
//                           synced, renamed, old copies pruned), all of it
//   BM_LaunchBackupStart    of it, what the game's thread spends: the rest runs on a thread
//                           of its own while play begins
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/GameSave.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SqlitePrefsBackend.h"

namespace {

using Micros = std::chrono::duration<double, std::micro>;
using SteadyClock = std::chrono::steady_clock;

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/lifter-bench-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dir_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& path() const { return dir_; }

 private:
  std::string dir_;
};

class TempSave {
 public:
  TempSave() {
    engine::Log::SetEcho(false);
    where_ = engine::SaveStore::Open(dir_.path());
  }
  ~TempSave() { engine::Prefs::Use(nullptr); }
  bool OnDisk() const { return where_.rfind("memory", 0) != 0; }
  static engine::SqlitePrefsBackend* Store() {
    return dynamic_cast<engine::SqlitePrefsBackend*>(engine::Prefs::Backend());
  }
  static uint64_t Commits() { return Store() ? Store()->Commits() : 0; }
  // Until the writer, left to itself, has committed what the game saved.
  static void AwaitDisk() {
    if (Store()) Store()->AwaitNudged();
  }

 private:
  TempDir dir_;
  std::string where_;
};

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size())));
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(i), v.end());
  return v[i];
}

void Report(benchmark::State& state, std::vector<double>& micros) {
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
}

// The reference: one row upserted and committed, the way the store's writer does it.
void BM_BareSqliteCommit(benchmark::State& state) {
  TempDir dir;
  sqlite3* db = nullptr;
  const std::string path = dir.path() + "/bare.db";
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                       "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value)",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot create the reference database");
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt *begin, *upsert, *commit;
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES('KEY_POWER', 2, ?1)", -1, &upsert, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  std::vector<double> micros;
  micros.reserve(1 << 16);
  uint64_t v = 1000000000000;
  for (auto _ : state) {
    const auto t0 = SteadyClock::now();
    const std::string text = std::to_string(++v);
    sqlite3_step(begin);
    sqlite3_reset(begin);
    sqlite3_bind_text(upsert, 1, text.data(), int(text.size()), SQLITE_STATIC);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
    if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError("commit failed");
    sqlite3_reset(commit);
    micros.push_back(Micros(SteadyClock::now() - t0).count());
  }
  Report(state, micros);
  for (sqlite3_stmt* s : {begin, upsert, commit}) sqlite3_finalize(s);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteCommit)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

// One stamped power write in a frame of its own: store, stamp, hand the batch to the writer,
// broadcast, and the frame's end waking the writer. Timed on the game's thread only; between
// two frames the writer commits (not counted), as it has a whole frame to do in play.
void BM_StampedPowWrite(benchmark::State& state) {
  TempSave save;
  if (!save.OnDisk()) {
    state.SkipWithError("no disk save");
    return;
  }
  std::vector<double> micros;
  micros.reserve(1 << 16);
  const uint64_t commitsBefore = TempSave::Commits();
  uint64_t v = 1000000000000;
  for (auto _ : state) {
    const auto t0 = SteadyClock::now();
    {
      const engine::Prefs::FrameScope frame;
      GameSave::PlayerPow(++v);
    }
    const double us = Micros(SteadyClock::now() - t0).count();
    micros.push_back(us);
    state.SetIterationTime(us / 1e6);
    TempSave::AwaitDisk();
  }
  state.counters["commits_per_write"] = double(TempSave::Commits() - commitsBefore) / double(state.iterations());
  Report(state, micros);
}
BENCHMARK(BM_StampedPowWrite)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(800)  // each waits for its commit: a count, not a time
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A lift as the game makes it: power, money and the score written in one frame. Timed from the
// first write until the writer, left to itself, has committed all three (`p50_us`); `main_us`
// is the game thread's share, the frame's end included.
void BM_LiftWritesToDurable(benchmark::State& state) {
  TempSave save;
  if (!save.OnDisk()) {
    state.SkipWithError("no disk save");
    return;
  }
  std::vector<double> micros, mainMicros;
  micros.reserve(1 << 14);
  mainMicros.reserve(1 << 14);
  const uint64_t commitsBefore = TempSave::Commits();
  uint64_t v = 1000000000000;
  for (auto _ : state) {
    const auto t0 = SteadyClock::now();
    {
      const engine::Prefs::FrameScope frame;
      ++v;
      GameSave::PlayerPow(v);
      GameSave::PlayerMoney(v / 2);
      GameSave::Getscore(float(v % 1000));
    }
    const auto t1 = SteadyClock::now();
    TempSave::AwaitDisk();
    const double us = Micros(SteadyClock::now() - t0).count();
    micros.push_back(us);
    mainMicros.push_back(Micros(t1 - t0).count());
    state.SetIterationTime(us / 1e6);
  }
  state.counters["commits_per_lift"] = double(TempSave::Commits() - commitsBefore) / double(state.iterations());
  state.counters["main_us"] = Percentile(mainMicros, 0.50);
  state.counters["main_p99_us"] = Percentile(mainMicros, 0.99);
  Report(state, micros);
}
BENCHMARK(BM_LiftWritesToDurable)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(800)  // each waits for its commit: a count, not a time
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PowRead(benchmark::State& state) {
  TempSave save;
  GameSave::PlayerPow(UINT64_MAX / 3);  // 19 digits: close to the longest parse
  for (auto _ : state) benchmark::DoNotOptimize(GameSave::PlayerPow());
}
BENCHMARK(BM_PowRead)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A played save: the game's keys and an analytics buffer of a few failed events.
void PlayedSave() {
  GameSave::GetItemCarry(7);
  GameSave::GetMaxItemCarry(9);
  GameSave::GetPlayerName("Player_12204");
  GameSave::PlayerPow(123456789012);
  GameSave::PlayerMoney(98765432109);
  GameSave::Getscore(31.5f);
  for (int i = 0; i < 3; ++i) GameSave::PlayerLiftSpeedUpgrade(i);
  engine::Prefs::SetString("FailedEvents", std::string(2000, 'e'));
  engine::Prefs::Flush();
}

void BM_LaunchBackup(benchmark::State& state) {
  TempSave save;
  if (!TempSave::Store()) {
    state.SkipWithError("no disk store");
    return;
  }
  PlayedSave();
  const std::string dir = "/tmp/lifter-bench-backups-" + std::to_string(::getpid());
  for (auto _ : state) {
    std::string why;
    if (!TempSave::Store()->TakeBackups(dir, &why)) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LaunchBackup)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LaunchBackupStart(benchmark::State& state) {
  TempSave save;
  if (!TempSave::Store()) {
    state.SkipWithError("no disk store");
    return;
  }
  PlayedSave();
  const std::string dir = "/tmp/lifter-bench-backups-" + std::to_string(::getpid());
  for (auto _ : state) {
    std::string why;
    const auto start = SteadyClock::now();
    const bool ok = TempSave::Store()->StartBackups(dir, &why);
    state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - start).count());
    if (!ok) {
      state.SkipWithError(why.c_str());
      break;
    }
    engine::Prefs::Flush();  // waits for the copy, untimed
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LaunchBackupStart)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
