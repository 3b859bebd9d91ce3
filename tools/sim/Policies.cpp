#include "tools/sim/Policies.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <set>

#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "tools/sim/SimGame.h"

namespace {

// Popups a player closes or answers, each with its accepting (ad) and declining button.
struct Popup {
  const char* name;
  const char* accept;   // a rewarded ad; null when the popup has none
  const char* decline;  // the button that closes it without an ad
};
constexpr Popup kPopups[] = {
    {"OfflinePopup", "DoubleOffline", "noThankOffline"},
    {"DailyPanel", nullptr, "DailyClaim"},
    {"rateUs", nullptr, "btnLater"},
    {"AutoClickPopup", "AutoClickPop", "noThankAutoClick"},
    {"DoubleGainPopup", "DoubleGainPop", "noThankDoubleGain"},
    {"DoubleHandPopup", "DoubleHandPop", "noThankDoubleHand"},
    {"SuperLiftPopup", "SuperLiftPop", "noThankSuperLift"},
    {"UpgradePanel", nullptr, "UpgradeClose"},
    {"BagPanel", nullptr, "BagPanel/CloseBtn"},
    {"configPanel", nullptr, "configPanel/CloseBtn"},
};

constexpr GameConstant::UpgradeType kTracks[] = {GameConstant::UpgradeType::LIFT, GameConstant::UpgradeType::EARN,
                                                 GameConstant::UpgradeType::OFFBONUS};

class Player {
 public:
  Player(SimGame& game, const PolicyOptions& options, uint64_t seed)
      : g_(game), o_(options), rng_(seed * 0x9E3779B97F4A7C15ull + 0x51D) {}
  virtual ~Player() = default;
  virtual bool Play(std::string* error) = 0;

 protected:
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  bool Chance(double p) { return Uniform(0, 1) < p; }
  bool Over() const { return g_.now() >= o_.spanSeconds; }

  // One tap, then the rest of the tap's interval. What covers the play area is dealt with.
  void TapOnce(double rate) {
    std::string cover;
    if (!g_.Tap(&cover) && !cover.empty()) Uncover(cover);
    g_.Advance(1.0 / rate);
  }

  // The first popup on screen, or "".
  const Popup* OpenPopup() {
    for (const Popup& p : kPopups)
      if (g_.Visible(p.name)) return &p;
    return nullptr;
  }

  // A popup: answered once (an ad or not, by this player's taste), then closed when its
  // declining button shows (no-thanks buttons come 2 s late).
  void Answer(const Popup& p) {
    if (decidedFor_ != p.name) {
      decidedFor_ = p.name;
      if (p.accept && Chance(watchAds_) && g_.Click(p.accept)) {
        g_.WatchAdSeconds(o_.adSeconds);
        g_.CountAd();
        decidedFor_.clear();
        return;
      }
    }
    if (g_.Visible(p.decline)) {
      g_.Click(p.decline);
      decidedFor_.clear();
    }
  }

  void Uncover(const std::string& cover) {
    for (const Popup& p : kPopups)
      if (cover == p.name) return Answer(p);
    // A button over the centre (the super offers): a watcher takes it, anyone else taps beside it.
    if ((cover == "SuperClick" || cover == "Btn5Sell") && watchAds_ > 0 && Chance(watchAds_) &&
        (cover != "Btn5Sell" || GameSave::PlayerPow() > 0) && g_.Click(cover)) {
      g_.WatchAdSeconds(o_.adSeconds);
      g_.CountAd();
      return;
    }
    if (g_.Click("PlayArea")) {
      g_.CountTap();
      return;
    }
    if (o_.trace && traced_.insert(cover).second)
      std::fprintf(stderr, "lifter-sim: %.0f s: the play area is covered by %s\n", g_.now(), cover.c_str());
  }

  // Popups that open by themselves (at launch, after a duel): answered until none is left.
  void ClosePopups(double maxSeconds) {
    for (double waited = 0; waited < maxSeconds; waited += 0.25) {
      const Popup* p = OpenPopup();
      if (!p) return;
      Answer(*p);
      g_.Advance(0.25);
    }
  }

  const GameplayManager* Gm() const { return GameplayManager::Instance(); }

  bool NextDumbbell(uint64_t* cost) {
    const GameplayManager* gm = Gm();
    const Item* next = gm ? gm->ListItem().GetItem(GameSave::GetMaxItemCarry() + 1) : nullptr;
    if (next) *cost = next->Cost;
    return next != nullptr;
  }
  static int Level(GameConstant::UpgradeType t) {
    switch (t) {
      case GameConstant::UpgradeType::LIFT: return GameSave::PlayerLiftSpeedUpgrade();
      case GameConstant::UpgradeType::EARN: return GameSave::PlayerEarnUpgrade();
      case GameConstant::UpgradeType::OFFBONUS: return GameSave::PlayerOfflineUpgrade();
    }
    return 0;
  }
  bool NextLevel(GameConstant::UpgradeType t, uint64_t* cost) {
    const GameplayManager* gm = Gm();
    const Upgrade* next = gm ? gm->UpgradeData().GetUpgrade(Level(t) + 1) : nullptr;
    if (next) *cost = next->Cost;
    return next != nullptr;
  }

  // Money for `cost`, selling the stored power when that is what it takes. False when even a
  // sale would not pay for it (nothing is sold then).
  bool Afford(uint64_t cost) {
    const uint64_t money = GameSave::PlayerMoney(), power = GameSave::PlayerPow();
    if (money >= cost) return true;
    if (power == 0 || GameSave::SaturatingAdd(money, power) < cost) return false;
    const GameplayManager* gm = Gm();
    if (!gm || gm->mode != GameplayManager::Mode::NORMAL) return false;
    g_.Click("BtnSell");
    return GameSave::PlayerMoney() >= cost;
  }
  bool BuyDumbbell() {
    const int before = GameSave::GetMaxItemCarry();
    g_.Click("NextItemBtnBuyEnough");
    return GameSave::GetMaxItemCarry() > before;
  }
  bool BuyLevel(GameConstant::UpgradeType t) {
    const int before = Level(t);
    g_.Click("ShowUpgradePanel");
    g_.Click(std::string("Upgrade") + GameConstant::UpgradeTypeName(t) + "/BuyUpgrade");
    g_.Click("UpgradeClose");
    return Level(t) > before;
  }

  // The cheapest of the next dumbbell and the next level of the tracks allowed, bought while
  // the money (with a sale) pays for it.
  void BuyCheapest(bool lift, bool earn, bool offline) {
    const bool allowed[3] = {lift, earn, offline};
    for (int guard = 0; guard < 64; ++guard) {
      uint64_t best = 0, c = 0;
      int pick = -1;  // 0..2 a track, 3 the dumbbell
      if (NextDumbbell(&c)) best = c, pick = 3;
      for (int k = 0; k < 3; ++k)
        if (allowed[k] && NextLevel(kTracks[k], &c) && (pick < 0 || c < best)) best = c, pick = k;
      if (pick < 0 || GameSave::SaturatingAdd(GameSave::PlayerMoney(), GameSave::PlayerPow()) < best) return;
      ClosePopups(6);  // the buttons under a popup cannot be pressed
      if (!Afford(best)) return;
      if (!(pick == 3 ? BuyDumbbell() : BuyLevel(kTracks[pick]))) return;
    }
  }

  SimGame& g_;
  const PolicyOptions& o_;
  std::mt19937_64 rng_;
  double watchAds_ = 0;  // the chance that this player takes an ad it is offered
  std::string decidedFor_;
  std::set<std::string> traced_;
};

// Taps at a steady pace for the whole span; sells when that buys the next dumbbell, and buys it.
class Steady : public Player {
 public:
  using Player::Player;
  bool Play(std::string*) override {
    while (!Over()) {
      BuyCheapest(false, false, false);
      TapOnce(o_.tapRate);
    }
    return true;
  }
};

// Opens the game every few hours: takes the offline pay and the day's gift, sells, buys the next
// dumbbell or offline level (the one thing that raises its pay), cheaper first, closes.
class Idler : public Player {
 public:
  using Player::Player;
  bool Play(std::string* error) override {
    const double gap = o_.everyHours * 3600;
    while (!Over()) {
      const double opened = g_.now();
      ClosePopups(10);
      for (int i = 0; i < 12 && Gm()->mode != GameplayManager::Mode::NORMAL; ++i) g_.Advance(0.25);
      if (GameSave::PlayerPow() > 0) g_.Click("BtnSell");
      BuyCheapest(false, false, true);
      g_.Advance(1);
      const double stay = std::max(1.0, std::min(gap - (g_.now() - opened), o_.spanSeconds - g_.now()));
      if (!g_.CloseFor(stay, error)) return false;
    }
    return true;
  }
};

// Plays in bursts of tapping with rests between them (the figure lifts by itself meanwhile),
// buys the cheapest useful thing, fights a duel now and then once duels open, and takes the ads
// it is offered by its own taste. With sessions, closes the game between them.
class Mixed : public Player {
 public:
  using Player::Player;
  bool Play(std::string* error) override {
    rate_ = Uniform(2.5, 5.0);
    watchAds_ = Uniform(0.0, 1.0);
    const double duelEvery = Uniform(180, 600);
    double nextDuel = g_.now() + duelEvery;
    double sessionStart = g_.now();
    const bool sessions = o_.sessionMinutes > 0;
    while (!Over()) {
      if (sessions && g_.now() - sessionStart >= o_.sessionMinutes * 60) {
        const double away = std::max(60.0, o_.everyHours * 3600 - (g_.now() - sessionStart));
        if (!g_.CloseFor(std::min(away, std::max(1.0, o_.spanSeconds - g_.now())), error)) return false;
        sessionStart = g_.now();
        ClosePopups(10);
        continue;
      }
      const double burstEnd = g_.now() + Uniform(30, 180);
      while (g_.now() < burstEnd && !Over()) {
        BuyCheapest(true, true, sessions);
        TapOnce(rate_);
      }
      if (GameSave::GetMaxItemCarry() >= 5 && g_.now() >= nextDuel && !Over()) {
        Duel();
        nextDuel = g_.now() + duelEvery;
      }
      const double restEnd = std::min(g_.now() + Uniform(5, 60), o_.spanSeconds);
      while (g_.now() < restEnd) {
        g_.Advance(1);
        BuyCheapest(true, true, sessions);
      }
    }
    return true;
  }

 private:
  bool InDuel() const {
    const GameplayManager* gm = Gm();
    return gm && gm->mode == GameplayManager::Mode::PVP;
  }
  void DuelTap() {
    if (!g_.Tap() && g_.Click("PlayArea")) g_.CountTap();
    g_.Advance(1.0 / rate_);
  }
  // The first tap starts the countdown; then tap until the time is up.
  void Fight() {
    g_.Advance(2.0 / 60);
    for (int i = 0; i < 10 && !InDuel(); ++i) {
      std::string cover;
      if (!g_.Tap(&cover) && !cover.empty()) Uncover(cover);
      g_.Advance(1.0 / 60);
    }
    while (InDuel()) DuelTap();
    // The result panel comes a moment after the countdown.
    for (int i = 0; i < 40 && !g_.Visible("PanelWin") && !g_.Visible("PanelLose"); ++i) g_.Advance(0.25);
  }
  void Duel() {
    ClosePopups(6);  // a popup over the home screen would take the press
    // The duel button waits for normal play (a sale's two seconds).
    for (int i = 0; i < 20 && Gm()->mode != GameplayManager::Mode::NORMAL; ++i) g_.Advance(0.25);
    if (!g_.Click("PVPBtn")) return;
    g_.Advance(1.6);
    if (!g_.Click("FightBtn")) {
      g_.Click("BackBtn3");
      return;
    }
    Fight();
    bool rematched = false;
    while (true) {
      if (g_.Visible("PanelWin")) {
        g_.CountDuel(true);
        g_.Click("EarnDoublePvpBtn");  // the doubled claim needs no ad
        g_.Click("BackBtn");
        break;
      }
      if (!g_.Visible("PanelLose")) break;
      g_.CountDuel(false);
      if (!rematched && Chance(watchAds_)) {
        const char* again = g_.Visible("FightAgainWithMuscleBtn") ? "FightAgainWithMuscleBtn" : "FightAgainWithDoubleBtn";
        if (g_.Click(again)) {
          g_.WatchAdSeconds(o_.adSeconds);
          g_.CountAd();
          rematched = true;
          Fight();
          continue;
        }
      }
      g_.Click("BackBtn2");
      break;
    }
    g_.Advance(0.25);
    ClosePopups(6);  // the super-lift offer after a defeat
  }

  double rate_ = 3;
};

}  // namespace

bool IsPolicy(const std::string& name) { return name == "steady" || name == "idler" || name == "mixed"; }

bool RunPolicy(SimGame& game, const PolicyOptions& options, uint64_t seed, std::string* error) {
  std::unique_ptr<Player> player;
  if (options.name == "steady") player = std::make_unique<Steady>(game, options, seed);
  else if (options.name == "idler") player = std::make_unique<Idler>(game, options, seed);
  else if (options.name == "mixed") player = std::make_unique<Mixed>(game, options, seed);
  else {
    *error = "unknown policy " + options.name;
    return false;
  }
  const bool ok = player->Play(error);
  game.Record();
  if (options.trace) {
    const GameplayManager* gm = GameplayManager::Instance();
    std::fprintf(stderr, "lifter-sim: seed %llu ends in mode %d, JoinPVP %d;", (unsigned long long)seed,
                 gm ? int(gm->mode) : -1, gm ? int(gm->JoinPVP) : -1);
    for (const char* n : {"findPanel", "waitUI", "PanelWin", "PanelLose", "normalUI", "CommonUI", "SuperLiftPopup",
                          "FightBtn", "BackBtn3"})
      if (game.Visible(n)) std::fprintf(stderr, " %s", n);
    std::fprintf(stderr, "\n");
  }
  return ok;
}
