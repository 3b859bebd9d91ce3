// The game killed with SIGKILL at random moments while it plays, then started again on its save,
// over and over, and the save checked after each kill.
//
// What the store promises (engine/Prefs.h, platform/store/SqlitePrefsBackend.h): a write is in
// memory at once and reaches the disk soon after, each flushed batch whole and in order; Flush,
// which the game runs when it is paused and when it quits, returns once everything before it is
// durable; one game operation (GameSave::Operation: a sale, a purchase, a claim) is one batch.
// So after any kill:
//  - the save opens as it is (nothing moved aside, nothing logged against it) and SQLite finds
//    it intact (PRAGMA integrity_check);
//  - it holds at least what the game answered after its last completed pause (the reference):
//    no committed write is lost; and nothing the game never reached;
//  - it is the state of one moment of play. Every write of power, money, dumbbells and upgrade
//    levels stamps OFFTIME with the clock, and the script moves the clock one second per step,
//    so the stamp names the step of the last write kept. A step that clicks (a sale, a purchase,
//    a claim) is one operation: the save holds all of it or none (never power and money both
//    reflecting a sale); within a step of play (taps, frames, idle lifting) power only grows.
//
// The steps are chosen as a player would (first launch, taps, idle spells, sales, purchases,
// upgrades, claims, duels, pauses). To know what each step ends with, the same steps first run to the
// end on a copy of the save: under --seed and a fixed clock the game is deterministic, and the
// killed run must answer the same up to the kill.
//
// LIFTER_KILLS (default 30), LIFTER_KILL_SEED (default 1) and LIFTER_KILL_SECONDS (default 60, the
// most the run may take; it stops earlier then, after at least 10 kills) set the run;
// scripts/reliability.sh runs it long.
#ifdef LIFTER_HAS_SQLITE

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/PackedDateTime.h"
#include "engine/Clock.h"
#include "reliability/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The values every stamped write touches; OFFTIME last.
constexpr std::array<const char*, 8> kTracked = {"KEY_POWER",        "KEY_MONEY",        "KEY_ITEM",
                                                 "KEY_MAX_ITEM",     "KEY_LIFT_UPGRADE", "KEY_EARN_UPGRADE",
                                                 "KEY_OFFLINE_UPGRADE", "OFFTIME"};
constexpr std::size_t kPower = 0, kMoney = 1, kItem = 2, kStamp = 7;
using State = std::array<std::string, kTracked.size()>;

// What a kind of step may leave on disk between the state before it and the state after it.
enum class Kind { Play, Operation };

struct Step {
  std::string what;  // for messages
  Kind kind;
  std::string actions;
};

// Popups that cover the play area, and the button that closes each without paying anything.
const std::map<std::string, std::string> kDismiss = {
    {"AutoClickPopup", "noThankAutoClick"}, {"DoubleGainPop", "noThankDoubleGain"},
    {"DoubleHandPop", "noThankDoubleHand"}, {"SuperLiftPop", "noThankSuperLift"},
    {"rateUs", "btnLater"},                 {"UpgradePanel", "UpgradeClose"},
    {"BagPanel", "CloseBtn"},
};

std::string PrefQueries() {
  std::string q;
  for (const char* key : kTracked) q += std::string("pref ") + key + "\n";
  return q;
}
std::string Queries() { return PrefQueries() + "state mode\n"; }
constexpr std::size_t kQueries = kTracked.size() + 1;

int EnvInt(const char* name, int def) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : def;
}

std::string Show(const State& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) out += std::string(i ? ", " : "") + kTracked[i] + "=" + s[i];
  return out;
}

uint64_t U64(const std::string& text) { return text == "<absent>" ? 0 : std::stoull(text); }

// What a step answered: the lines of its failed actions, then one line per query.
struct Answer {
  std::vector<std::string> lines;
  State state;
  // A pause: the state answered after its flush, and how many of the lines came by then.
  State durable;
  std::size_t durableLines = 0;
  std::string mode;
  std::string coveredBy;  // a tap refused because a popup covers the play area
  double seconds = 0;     // how long the step took
};

// Reads one step's answer: its actions' error lines, then the queries' answers (which never
// start with "error: ", so the two cannot be confused).
bool ReadAnswer(GameProcess& game, Answer* a, int timeoutMs) {
  std::size_t answers = 0;
  std::string line;
  while (answers < kQueries) {
    if (!game.ReadLine(&line, timeoutMs)) return false;
    a->lines.push_back(line);
    if (line.rfind("error: ", 0) == 0) {
      const std::string covered = "error: play area covered by ";
      if (line.rfind(covered, 0) == 0) a->coveredBy = line.substr(covered.size());
      continue;
    }
    if (answers < kTracked.size())
      a->state[answers] = line;
    else
      a->mode = line;
    ++answers;
  }
  return true;
}

// One restart-to-kill stretch of play.
struct Segment {
  int64_t startLocalMicros = 0;  // --now
  std::vector<Step> steps;
  std::vector<Answer> answers;  // of the run to the end
};

class CrashConsistencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/lifter-kills-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    save_ = root_ / "save";
    fs::create_directories(save_);
    ASSERT_TRUE(fs::exists(GameProcess::Binary())) << GameProcess::Binary();
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(root_, ec);
    else std::printf("the save and the logs are kept in %s\n", root_.c_str());
  }

  std::vector<std::string> Args(const fs::path& dir, const Segment& seg) const {
    return {"--data-dir", dir.string(), "--seed", std::to_string(seed_), "--now",
            engine::Clock::FormatLocal(seg.startLocalMicros), "--utc-offset", "+00:00"};
  }

  // Plays the segment's steps to the end on a copy of the save, choosing each step from the
  // answers so far as a player would.
  void PlayToTheEnd(Segment* seg, std::mt19937_64& rng, bool newPlayer) {
    const fs::path copy = root_ / "copy";
    std::error_code ec;
    fs::remove_all(copy, ec);
    fs::copy(save_, copy, fs::copy_options::recursive);
    GameProcess game(Args(copy, *seg), (root_ / "copy.log").string());
    auto pick = [&](int n) { return int(rng() % uint64_t(n)); };
    const int count = 6 + pick(20);
    Answer last;
    for (int i = 0; i <= count; ++i) {
      Step step;
      if (i == 0) {
        step = {"start", Kind::Play, "start\n"};
      } else if (newPlayer && i <= 2) {
        step = i == 1 ? Step{"pick a body", Kind::Operation, "click Gender" + std::to_string(1 + pick(2)) + "\n"}
                      : Step{"press START", Kind::Operation, "click StartGameBtn\nframes 1\n"};
      } else if (!last.coveredBy.empty() && kDismiss.count(last.coveredBy)) {
        step = {"close " + last.coveredBy, Kind::Operation, "click " + kDismiss.at(last.coveredBy) + "\n"};
      } else {
        const int r = pick(100);
        const bool canSell = U64(last.state[kPower]) > 0 && last.mode == "NORMAL";
        if (r < 35 || (r < 65 && r >= 50 && !canSell)) {
          step = {"taps", Kind::Play, ""};
          for (int t = 1 + pick(4); t > 0; --t) step.actions += "tap\nframes " + std::to_string(5 + pick(35)) + "\n";
        } else if (r < 50) {
          step = {"an idle spell", Kind::Play, "run " + std::to_string(1 + pick(4)) + "\n"};
        } else if (r < 65) {
          step = {"a sale", Kind::Operation, "click BtnSell\n"};
        } else if (r < 75) {
          step = {"a dumbbell bought", Kind::Operation, "click NextItemBtnBuyEnough\n"};
        } else if (r < 80) {
          static const char* const kTracks[] = {"LIFT", "EARN", "OFFBONUS"};
          step = {"an upgrade bought", Kind::Operation,
                  std::string("click ShowUpgradePanel\nclick Upgrade") + kTracks[pick(3)] + "/BuyUpgrade\nclick UpgradeClose\n"};
        } else if (r < 85) {
          step = {"a claim", Kind::Operation, pick(2) ? "click noThankOffline\n" : "click DailyClaim\n"};
        } else if (r < 89) {
          // Search, fight by taps for the duel's half minute, take the single reward, go home
          // (the buttons of the other outcome are refused).
          step = {"a duel", Kind::Play, "click PVPBtn\nrun 1.6\nclick FightBtn\nframes 2\n"};
          for (int t = 0; t < 70; ++t) step.actions += "tap\nframes 27\n";
          step.actions += "run 2.5\nclick NothanksEarnDoublePvpBtn\nclick BackBtn\nclick BackBtn2\nclick noThankSuperLift\n";
        } else {
          // The answers come after the pause's flush: from here they are the reference.
          step = {"a pause", Kind::Operation, "pause\n" + Queries() + "resume\n"};
        }
      }
      const auto t0 = Clock::now();
      ASSERT_TRUE(game.Send("clock +1\n" + step.actions + Queries())) << "the game ended early";
      Answer a;
      const bool pause = step.what == "a pause";
      ASSERT_TRUE(ReadAnswer(game, &a, 30000)) << "no answer to " << step.what;
      if (pause) {  // the second set of queries, after resume
        Answer after;
        ASSERT_TRUE(ReadAnswer(game, &after, 30000));
        a.durable = a.state;
        a.durableLines = a.lines.size();
        a.lines.insert(a.lines.end(), after.lines.begin(), after.lines.end());
        a.state = after.state;
        a.mode = after.mode;
      }
      a.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
      seg->steps.push_back(step);
      seg->answers.push_back(a);
      last = a;
    }
    game.CloseInput();
    // 1: some actions were refused (a tap on a popup, a button not shown), as for a player.
    const int code = game.Wait();
    EXPECT_TRUE(code == 0 || code == 1) << "the uninterrupted run ended with " << code << "; see " << (root_ / "copy.log");
  }

  fs::path root_, save_;
  uint64_t seed_ = 1;
};

// The stamp's step: 0 for the state the segment started from, i for the i-th step (1-based:
// the clock moves to start + i seconds as step i begins), -1 when no step of this segment.
int StampStep(const std::string& stamp, const State& start, const Segment& seg) {
  if (stamp == start[kStamp]) return 0;
  int64_t packed = 0;
  if (!PackedDateTime::FromText(stamp, &packed)) return -1;
  const int64_t local = PackedDateTime::UnixMicrosFromTicks(PackedDateTime::ToLocalTicks(packed, 0));
  const int64_t seconds = (local - seg.startLocalMicros) / 1000000;
  if (seconds < 1 || seconds > int64_t(seg.steps.size()) || (local - seg.startLocalMicros) % 1000000) return -1;
  return int(seconds);
}

// Checks the state found on disk against the segment's steps; returns "" or what is wrong.
// `reference` is the durable state (at the segment's start, or after its last completed pause).
std::string Judge(const State& disk, const State& start, const Segment& seg, const State& reference, int reached) {
  auto before = [&](int step) { return step <= 1 ? start : seg.answers[std::size_t(step - 2)].state; };
  auto after = [&](int step) { return step == 0 ? start : seg.answers[std::size_t(step - 1)].state; };
  const int j = StampStep(disk[kStamp], start, seg);
  if (j < 0) return "the save's stamp " + disk[kStamp] + " is of no step of this run (a lost write?): " + Show(disk);
  const int refStep = StampStep(reference[kStamp], start, seg);
  if (j < refStep || (j == refStep && disk != reference))
    return "a committed write was lost: the save holds " + Show(disk) + " (of step " + std::to_string(j) +
           "), the game had answered " + Show(reference) + " after a pause (of step " + std::to_string(refStep) + ")";
  if (j > reached) return "the save holds step " + std::to_string(j) + ", which the game never began";
  if (j == 0) return disk == start ? "" : "the save differs from the state it started from with the same stamp";
  const Step& step = seg.steps[std::size_t(j - 1)];
  const State a = before(j), b = after(j);
  if (step.kind == Kind::Operation) {
    if (disk == b) return "";
    return "step " + std::to_string(j) + " (" + step.what + ") was torn: the save holds " + Show(disk) +
           "; before it " + Show(a) + "; after it " + Show(b);
  }
  for (std::size_t k = 0; k < kTracked.size(); ++k) {
    if (k == kPower || k == kStamp) continue;
    if (disk[k] != a[k] && disk[k] != b[k])
      return std::string(kTracked[k]) + " = " + disk[k] + " is neither before nor after step " + std::to_string(j);
  }
  const uint64_t p = U64(disk[kPower]), lo = U64(a[kPower]), hi = U64(b[kPower]);
  if (p < std::min(lo, hi) || p > std::max(lo, hi))
    return "power " + disk[kPower] + " is outside step " + std::to_string(j) + " (" + step.what + "): " +
           a[kPower] + " to " + b[kPower];
  return "";
}

std::string IntegrityCheck(const fs::path& db) {
  sqlite3* h = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    result = "cannot run";
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
      result.clear();
      while (sqlite3_step(s) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(h);
  return result;
}

TEST_F(CrashConsistencyTest, EveryKillLeavesAnIntactSaveOfOneMomentOfPlay) {
  const int kills = EnvInt("LIFTER_KILLS", 30);
  const int budget = EnvInt("LIFTER_KILL_SECONDS", 60);
  seed_ = uint64_t(EnvInt("LIFTER_KILL_SEED", 1));
  std::mt19937_64 rng(seed_);
  const auto t0 = Clock::now();

  int64_t now = 0;
  ASSERT_TRUE(engine::Clock::ParseLocal("2024-05-06T09:00:00", &now));
  State start;
  start.fill("<absent>");
  int done = 0, inFlight = 0, operationsCut = 0;
  std::map<std::string, int> killedIn;
  for (; done < kills; ++done) {
    if (done >= 10 && Clock::now() - t0 > std::chrono::seconds(budget)) break;
    SCOPED_TRACE("kill " + std::to_string(done + 1) + " (LIFTER_KILL_SEED=" + std::to_string(seed_) + ")");
    Segment seg;
    seg.startLocalMicros = now;
    const bool newPlayer = start[kItem] == "<absent>" || start[kItem] == "0";
    PlayToTheEnd(&seg, rng, newPlayer);
    if (HasFatalFailure()) return;

    // The same steps on the save itself, killed while step k runs, a random part of the way in.
    const std::size_t k = std::size_t(rng() % seg.steps.size());
    GameProcess game(Args(save_, seg), (root_ / "game.log").string());
    int completed = 0;
    State reference = start;
    std::vector<std::string> killedRun;
    for (std::size_t i = 0; i <= k; ++i) {
      ASSERT_TRUE(game.Send("clock +1\n" + seg.steps[i].actions + Queries()));
      if (i == k) {
        const double d = seg.answers[i].seconds * 1.2 * double(rng() % 1001) / 1000.0;
        std::this_thread::sleep_for(std::chrono::duration<double>(d));
        game.Kill();
        break;
      }
      for (const std::string& expected : seg.answers[i].lines) {
        std::string line;
        ASSERT_TRUE(game.ReadLine(&line, 30000)) << "no answer to step " << i + 1;
        ASSERT_EQ(line, expected) << "step " << i + 1 << " (" << seg.steps[i].what
                                  << ") answered otherwise than in the uninterrupted run";
      }
      ++completed;
      if (seg.steps[i].what == "a pause") reference = seg.answers[i].durable;
    }
    ASSERT_EQ(game.Wait(), -SIGKILL);
    // The killed step's answers that came out before the kill: complete means it had ended.
    const std::vector<std::string> rest = game.ReadRest(1000);
    const std::vector<std::string>& expected = seg.answers[k].lines;
    ASSERT_LE(rest.size(), expected.size());
    for (std::size_t i = 0; i < rest.size(); ++i) ASSERT_EQ(rest[i], expected[i]) << "killed step " << k + 1;
    if (seg.steps[k].what == "a pause" && rest.size() >= seg.answers[k].durableLines)
      reference = seg.answers[k].durable;  // killed after the pause had flushed
    if (rest.size() == expected.size()) {
      ++completed;
    } else {
      ++inFlight;
      operationsCut += seg.steps[k].kind == Kind::Operation;
    }
    ++killedIn[seg.steps[k].what];

    // The save on disk, as SQLite and as the game see it.
    for (const auto& e : fs::directory_iterator(save_))
      ASSERT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << "moved aside: " << e.path();
    ASSERT_EQ(IntegrityCheck(save_ / "lifter.db"), "ok");
    GameProcess check({"--data-dir", save_.string()}, (root_ / "check.log").string());
    ASSERT_TRUE(check.Send("log\n" + PrefQueries()));
    check.CloseInput();
    std::vector<std::string> lines = check.ReadRest(30000);
    ASSERT_EQ(check.Wait(), 0) << "the game did not start on the save after the kill";
    ASSERT_GT(lines.size(), kTracked.size());
    const std::size_t logLines = lines.size() - kTracked.size();
    for (std::size_t i = 0; i < logLines; ++i)
      EXPECT_EQ(lines[i].rfind("[info] ", 0), 0u) << "the save's opening logged: " << lines[i];
    EXPECT_EQ(lines.front(), "[info] save store: " + (save_ / "lifter.db").string());
    State disk;
    for (std::size_t i = 0; i < kTracked.size(); ++i) disk[i] = lines[logLines + i];

    const int reached = completed + (rest.size() == expected.size() ? 0 : 1);
    const std::string wrong = Judge(disk, start, seg, reference, reached);
    ASSERT_EQ(wrong, "") << "killed in step " << k + 1 << " (" << seg.steps[k].what << ")";

    start = disk;
    now = seg.startLocalMicros + int64_t(seg.steps.size() + 1) * 1000000;
    // Now and then the player comes back after a while: offline earnings and gifts to claim.
    if (rng() % 4 == 0) now += int64_t(60 + rng() % (6 * 3600)) * 1000000;
  }
  std::printf("kill test: %d kills survived (seed %llu): %d in the middle of a step, %d of them in an operation; "
              "%.1f s\n",
              done, static_cast<unsigned long long>(seed_), inFlight, operationsCut,
              std::chrono::duration<double>(Clock::now() - t0).count());
  for (const auto& [what, n] : killedIn) std::printf("  killed in %s: %d\n", what.c_str(), n);
  EXPECT_GE(done, std::min(kills, 10));
}

}  // namespace

#endif  // LIFTER_HAS_SQLITE
