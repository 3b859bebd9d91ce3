// lifter-sim: plays the real game headless with seeded players, many seeds at once (one process
// a game), and writes each seed's timeline as CSV and one SVG plot per policy.
//
//   lifter-sim [--policy steady|idler|mixed|all] [--seeds N] [--first-seed S] [--span DURATION]
//              [--jobs J] [--content DIR] [--out DIR] [--rate TAPS] [--every HOURS]
//              [--session MINUTES] [--ad-seconds S] [--dt SECONDS] [--start YYYY-MM-DDTHH:MM:SS]
//              [--sample SECONDS] [--trace] [--replot]
//
// DURATION: a number with s, m, h, d or w (90m, 6h, 2w). Exit status 0 when every game ran,
// 1 when the content does not load (the loader's message) or a game failed, 2 for bad options.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/GameContent.h"
#include "engine/Clock.h"
#include "engine/Resources.h"
#include "tools/sim/Plot.h"
#include "tools/sim/Policies.h"
#include "tools/sim/SimGame.h"

namespace {

namespace fs = std::filesystem;

// The outer span and sample are the ones to set: main copies span into policy.spanSeconds, and
// PlayOne works out game.sampleSeconds from sample. Zero jobs means one per hardware thread, and
// an empty content folder leaves the resource root as it is.
struct Options {
  std::vector<std::string> policies = {"steady"};
  int seeds = 8;
  uint64_t firstSeed = 1;
  double span = 3600;
  int jobs = 0;
  std::string content, out = "sim-out";
  PolicyOptions policy;
  SimGame::Options game;
  double sample = 0;  // 0: from the span
  bool replot = false;  // plot and summarise the timelines already in the output folder
};

const char* kUsage =
    "usage: lifter-sim [--policy steady|idler|mixed|all] [--seeds N] [--first-seed S] [--span DURATION]\n"
    "                  [--jobs J] [--content DIR] [--out DIR] [--rate TAPS] [--every HOURS]\n"
    "                  [--session MINUTES] [--ad-seconds S] [--dt SECONDS] [--start YYYY-MM-DDTHH:MM:SS]\n"
    "                  [--sample SECONDS] [--trace] [--replot]\n"
    "  --replot: draw the plot and the summary again from the timelines in --out (same options)\n"
    "  DURATION: a number with s, m, h, d or w (90m, 6h, 2w)\n";

// The whole text must be a number: "5x", an empty string, "inf" and "nan" are refused, and so is a
// value too large for a double, which strtod turns into infinity. *out is written even when the
// answer is false.
bool ParseNumber(const std::string& s, double* out) {
  char* end = nullptr;
  *out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0' && std::isfinite(*out);
}

// "90m" splits into 90 and a factor of 60, giving 5400 seconds; a number with no unit counts as
// seconds. A lone "m" leaves no number and fails, as do zero and negative values.
bool ParseDuration(const std::string& s, double* out) {
  if (s.empty()) return false;
  static const std::map<char, double> unit = {{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}, {'w', 604800}};
  double k = 1;
  std::string number = s;
  if (auto u = unit.find(s.back()); u != unit.end()) k = u->second, number.pop_back();
  double v;
  if (!ParseNumber(number, &v) || v <= 0) return false;
  *out = v * k;
  return true;
}

// Reads the arguments from left to right, so a repeated option takes its last value. Flags are
// handled first because they take no value; what follows them in the loop consumes the next
// argument too.
bool Parse(int argc, char** argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trace") {
      // Policy and game trace different things, and the one flag turns on both.
      o->policy.trace = o->game.trace = true;
      continue;
    }
    if (a == "--replot") {
      o->replot = true;
      continue;
    }
    // The empty message makes main print the usage to stdout and exit with 0 instead of 2.
    if (a == "--help" || a == "-h") {
      *error = "";
      return false;
    }
    // Reached only by the last argument. A trailing "--seeds" is told that it needs a value, a
    // trailing "foo" that it is not an option.
    if (i + 1 >= argc) {
      *error = a + (a.rfind("--", 0) == 0 ? " needs a value" : ": not an option");
      return false;
    }
    const std::string v = argv[++i];
    double n = 0;
    // Parses v into n and checks the range, both ends included. On failure it has already written
    // the message, so callers just return false.
    auto number = [&](double lo, double hi) {
      if (ParseNumber(v, &n) && n >= lo && n <= hi) return true;
      char range[64];
      std::snprintf(range, sizeof range, " needs a number from %g to %g", lo, hi);
      *error = a + range;
      return false;
    };
    if (a == "--policy") {
      if (v == "all") o->policies = {"steady", "idler", "mixed"};
      else if (IsPolicy(v)) o->policies = {v};
      else return *error = "--policy needs steady, idler, mixed or all", false;
    } else if (a == "--seeds") {
      if (!number(1, 100000) || n != std::floor(n)) return false;
      o->seeds = int(n);
    } else if (a == "--first-seed") {
      // Up to 1e15 a double holds each whole number exactly, so the seed comes through the cast
      // unchanged.
      if (!number(0, 1e15) || n != std::floor(n)) return false;
      o->firstSeed = uint64_t(n);
    } else if (a == "--span") {
      if (!ParseDuration(v, &o->span)) return *error = "--span needs a duration such as 90m, 6h or 2w", false;
    } else if (a == "--jobs") {
      if (!number(1, 1024) || n != std::floor(n)) return false;
      o->jobs = int(n);
    } else if (a == "--content") {
      o->content = v;
    } else if (a == "--out") {
      o->out = v;
    } else if (a == "--rate") {
      if (!number(0.1, 30)) return false;
      o->policy.tapRate = n;
    } else if (a == "--every") {
      if (!number(0.01, 24 * 365)) return false;
      o->policy.everyHours = n;
    } else if (a == "--session") {
      if (!number(0, 24 * 60 * 365)) return false;
      o->policy.sessionMinutes = n;
    } else if (a == "--ad-seconds") {
      if (!number(0, 600)) return false;
      o->policy.adSeconds = n;
    } else if (a == "--dt") {
      if (!number(0.001, 0.1)) return false;
      o->game.dt = float(n);
    } else if (a == "--start") {
      // Parsed here only to refuse a bad value early. The text itself is kept, since SimGame
      // parses it again for its own clock.
      int64_t local;
      if (!engine::Clock::ParseLocal(v, &local)) return *error = "--start needs YYYY-MM-DDTHH:MM:SS", false;
      o->game.start = v;
    } else if (a == "--sample") {
      if (!number(0.1, 1e9)) return false;
      o->sample = n;
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

// The order must match CsvRow, and ReadRun picks its cells by position: 0 for time, 3 for best
// dumbbell, 8 for gain per lift. A new column is best added at the end.
const char* kColumns =
    "time_s,power,money,best_dumbbell,carried_dumbbell,lift_level,earn_level,offline_level,gain_per_lift,"
    "height_ft,taps,ads_watched,interstitials,duels_won,duels_lost,launches";

std::string CsvRow(const SimSample& s) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.3f,%llu,%llu,%d,%d,%d,%d,%d,%llu,%.3f,%lld,%d,%d,%d,%d,%d", s.t,
                (unsigned long long)s.power, (unsigned long long)s.money, s.best, s.carried, s.lift, s.earn,
                s.offline, (unsigned long long)s.gainPerLift, double(s.height), s.taps, s.adsWatched,
                s.interstitials, s.duelsWon, s.duelsLost, s.launches);
  return buf;
}

// PlayOne writes and ReadRun reads through this one name, for example seed-3.csv, which is also
// how --replot finds earlier runs.
std::string SeedFile(const fs::path& dir, uint64_t seed, const char* ext) {
  return (dir / ("seed-" + std::to_string(seed) + ext)).string();
}

// One game in this (child) process: plays, writes the timeline and the time to each dumbbell.
int PlayOne(const Options& o, const PolicyOptions& policy, uint64_t seed, const fs::path& dir) {
  SimGame::Options go = o.game;
  // Aims at about a thousand rows whatever the span: 3600 s gives a row every 3.6 s. Spans under
  // 1000 s are held at one row a second.
  go.sampleSeconds = o.sample > 0 ? o.sample : std::max(1.0, o.span / 1000);
  std::string error;
  bool ok;
  {
    // The block ends the game and closes both files before PlayOne returns, because the child then
    // leaves by _Exit, which destroys nothing more.
    SimGame game(go, seed);
    ok = game.Begin(&error) && RunPolicy(game, policy, seed, &error);
    // Written even when the game failed, so the timeline up to the failure is kept.
    std::ofstream csv(SeedFile(dir, seed, ".csv"));
    csv << kColumns << "\n";
    for (const SimSample& s : game.timeline()) csv << CsvRow(s) << "\n";
    std::ofstream reached(SeedFile(dir, seed, ".reached"));
    // Starts at dumbbell 1, as index 0 is unused. Times of 0.5 and 12 s with a third dumbbell not
    // yet owned give "0.5,12,-1".
    for (std::size_t k = 1; k < game.reached().size(); ++k)
      reached << (k > 1 ? "," : "") << game.reached()[k];
    reached << "\n";
    if (!csv || !reached) ok = false, error = "cannot write in " + dir.string();
  }
  if (!ok) std::fprintf(stderr, "lifter-sim: %s seed %llu: %s\n", policy.name.c_str(), (unsigned long long)seed,
                        error.c_str());
  return ok ? 0 : 1;
}

// Knows no quoting, which the numeric files do not need. An empty cell in the middle is kept, but
// one after a trailing comma is dropped, and an empty line gives no cells.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, ',')) out.push_back(cell);
  return out;
}

// Appends to *run, so it expects a fresh one; after a false answer the run may be half filled and
// should be dropped.
bool ReadRun(const fs::path& dir, uint64_t seed, PlotRun* run) {
  run->seed = seed;
  std::ifstream csv(SeedFile(dir, seed, ".csv")), reached(SeedFile(dir, seed, ".reached"));
  std::string line;
  // Skips the header row; an absent or empty file fails here too.
  if (!std::getline(csv, line)) return false;
  while (std::getline(csv, line)) {
    const std::vector<std::string> c = Split(line);
    // Nine cells are needed because the last one used is index 8.
    if (c.size() < 9) return false;
    run->t.push_back(std::atof(c[0].c_str()));
    run->best.push_back(std::atof(c[3].c_str()));
    run->gain.push_back(std::atof(c[8].c_str()));
  }
  if (!std::getline(reached, line)) return false;
  run->reached.push_back(-1);  // no dumbbell 0
  for (const std::string& c : Split(line)) run->reached.push_back(std::atof(c.c_str()));
  return true;
}

// Sorts its own copy, so the caller's order stays. The list must not be empty. With an even count
// it takes the mean of the middle two: 10, 20, 40, 80 gives 30.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// The text heads both the plot and the printed summary. A mixed policy with 0 session minutes gets
// no pace text, since it has no sessions to describe.
std::string Describe(const Options& o, const PolicyOptions& p) {
  std::string s = p.name;
  char buf[96];
  if (p.name == "steady") std::snprintf(buf, sizeof buf, " tapper, %.3g taps/s", p.tapRate), s += buf;
  if (p.name == "idler") std::snprintf(buf, sizeof buf, ", opens every %.3g h", p.everyHours), s += buf;
  if (p.name == "mixed" && p.sessionMinutes > 0)
    std::snprintf(buf, sizeof buf, ", %.3g min sessions every %.3g h", p.sessionMinutes, p.everyHours), s += buf;
  return s + ", " + std::to_string(o.seeds) + " seeds over " + HumanDuration(o.span);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!Parse(argc, argv, &o, &error)) {
    if (error.empty()) {
      std::printf("%s", kUsage);
      return 0;
    }
    std::fprintf(stderr, "lifter-sim: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (!o.content.empty()) engine::Resources::SetRoot(o.content);
  {
    // A trial load in the parent, so content that does not load stops the run with one message
    // before any game is forked. The loaded copy is dropped at the end of the block.
    GameContent content;
    if (!GameContent::Load(&content, &error)) {
      std::fprintf(stderr, "lifter-sim: %s\n", error.c_str());
      return 1;
    }
  }
  // hardware_concurrency may answer 0 when it cannot tell, hence the floor of 1.
  if (o.jobs <= 0) o.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  o.policy.spanSeconds = o.span;

  // Each aim is a dumbbell, a time in seconds and a label. The 10 s of the first one are 20 taps
  // at the default rate of 2 a second; the aims do not move with --rate.
  const std::vector<PlotAim> aims = {{2, 10, "2nd: ~20 taps"},
                                     {5, 600, "5th: ~10 min"},
                                     {15, 3 * 3600, "15th: a few hours"},
                                     {30, 3 * 86400, "30th: days"}};
  int failed = 0;
  for (const std::string& name : o.policies) {
    PolicyOptions policy = o.policy;
    policy.name = name;
    const fs::path dir = fs::path(o.out) / name;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      std::fprintf(stderr, "lifter-sim: cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
      return 1;
    }
    // One process a game: the engine keeps its state in singletons.
    const auto began = std::chrono::steady_clock::now();
    // fork copies unwritten stdio buffers. Without this flush, the summary of an earlier policy
    // could be printed again by each child.
    std::fflush(nullptr);
    int running = 0;
    uint64_t next = o.firstSeed;
    const uint64_t end = o.firstSeed + uint64_t(o.seeds);
    // Keeps up to o.jobs children running: fill the free places, then wait for one to end. With 8
    // seeds and 3 jobs, seeds 1 to 3 start at once and seed 4 starts when any of them is done. A
    // replot skips the loop and uses the files already there.
    while (!o.replot && (next < end || running > 0)) {
      while (next < end && running < o.jobs) {
        const pid_t pid = fork();
        if (pid < 0) {
          std::perror("lifter-sim: fork");
          return 1;
        }
        // The child must not return into this loop, or it would fork games of its own. _Exit also
        // skips the exit handlers and static destructors copied from the parent, and since it
        // flushes nothing, stdio is flushed by hand first.
        if (pid == 0) {
          const int code = PlayOne(o, policy, next, dir);
          std::fflush(nullptr);
          std::_Exit(code);
        }
        ++running, ++next;
      }
      int status = 0;
      if (wait(&status) > 0) {
        --running;
        // A child killed by a signal counts as failed, as does one with a non-zero exit status.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
      }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::vector<PlotRun> runs;
    double simulated = 0;
    int dumbbells = 0;
    // Results come back through the files, as the children share no memory with this process.
    // Reading by seed number keeps the output order the same whichever game ended first.
    for (uint64_t seed = o.firstSeed; seed < end; ++seed) {
      PlotRun run;
      if (!ReadRun(dir, seed, &run)) {
        std::fprintf(stderr, "lifter-sim: %s seed %llu left no timeline\n", name.c_str(), (unsigned long long)seed);
        // A game that failed and left no timeline may be counted twice; only whether the count is
        // zero matters, for the exit status.
        ++failed;
        continue;
      }
      // The time of the last row stands for the length of the run.
      if (!run.t.empty()) simulated += run.t.back();
      // Minus one for the placeholder at index 0.
      dumbbells = std::max(dumbbells, int(run.reached.size()) - 1);
      runs.push_back(std::move(run));
    }
    // The time to each dumbbell, a row a seed.
    std::ofstream m(dir / "milestones.csv");
    m << "seed";
    for (int k = 1; k <= dumbbells; ++k) m << ",dumbbell_" << k << "_s";
    m << "\n";
    for (const PlotRun& r : runs) {
      m << r.seed;
      for (int k = 1; k <= dumbbells; ++k) {
        // The comma is written even when the dumbbell was not reached, so the cell stays blank and
        // later columns keep their place.
        m << ",";
        if (k < int(r.reached.size()) && r.reached[k] >= 0) m << r.reached[k];
      }
      m << "\n";
    }
    // The temporary stream closes at the end of the statement, so the plot is complete before its
    // path is printed.
    std::ofstream(dir / "plot.svg") << PlotSvg("lifter-sim: " + Describe(o, policy), runs, dumbbells, o.span, aims);

    std::printf("%s\n", Describe(o, policy).c_str());
    std::printf("  %-9s %10s %10s %10s %7s\n", "dumbbell", "median", "fastest", "slowest", "seeds");
    for (int k : {2, 5, 15, 30}) {
      if (k > dumbbells) continue;
      // Only seeds that got the dumbbell count towards the times. If 3 of 8 did, the median is
      // that of those three and the last column shows 3/8, so read the two together.
      std::vector<double> t;
      for (const PlotRun& r : runs)
        if (r.reached[k] >= 0) t.push_back(r.reached[k]);
      if (t.empty()) {
        std::printf("  %-9d %10s %10s %10s %4d/%d\n", k, "-", "-", "-", 0, int(runs.size()));
        continue;
      }
      std::printf("  %-9d %10s %10s %10s %4d/%d\n", k, HumanDuration(Median(t)).c_str(),
                  HumanDuration(*std::min_element(t.begin(), t.end())).c_str(),
                  HumanDuration(*std::max_element(t.begin(), t.end())).c_str(), int(t.size()), int(runs.size()));
    }
    // A replot plays nothing, so its wall time would say nothing about speed.
    if (!o.replot)
      std::printf("  %.1f simulated days in %.1f s on %d jobs: %.2f simulated days per wall second\n",
                  simulated / 86400, wall, o.jobs, simulated / 86400 / std::max(wall, 1e-9));
    std::printf("  %s\n", (dir / "plot.svg").string().c_str());
  }
  return failed ? 1 : 0;
}
