// lifter-data: the designer's tool for the data assets in content/.
//
//   lifter-data convert FILE     rebuild the records of ListItem / UpgradeData / ScaleData from
//                                their column strings and rewrite FILE
//   lifter-data additem FILE     append "Item <n>" to a ListItem file
//   lifter-data check [DIR]      validate the whole content folder (default: the game's)
//   lifter-data balance [DIR]    replay a greedy player against the tables and print when each
//                                dumbbell is bought
//
// Exit status 0 on success, 1 on any error (the message says which file and what is wrong).
//
// Balance notes for the shipped tables (see `balance` for the figures):
// - A tapping player lifts about twice a second at lift level 0, so costs are set in lifts: the
//   second dumbbell costs 20 (twenty taps and one sale), the fifth, which opens duels, comes
//   after about ten minutes.
// - Power per lift follows 1-2-5 steps (about x2.15 per dumbbell) while prices grow x2.85, so each
//   dumbbell takes a little longer than the one before; with upgrades bought along the way the
//   last one arrives after well over a day of play.
// - The three upgrade tracks share one price list that doubles per level from 100: the earn
//   track (+1 whole multiplier per level) pays off at once early and slowly late, the lift track
//   (period x0.972 per level) matters most for idle lifting once tapping speed is the limit.
// - Offline minutes grow from 30 to 5760; only the top three levels pass the three days that
//   the comeback gift asks for.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ContentJson.h"
#include "core/GameContent.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "lifter-data: %s\n", message.c_str());
  return 1;
}

bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *text = ss.str();
  return true;
}

enum class AssetKind { Unknown, ListItem, UpgradeData, ScaleData, GameData };

// By the file's name first, else by the record list the text holds.
AssetKind KindOf(const std::string& path, const std::string& text) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.rfind("ListItem", 0) == 0) return AssetKind::ListItem;
  if (base.rfind("UpgradeData", 0) == 0) return AssetKind::UpgradeData;
  if (base.rfind("ScaleData", 0) == 0) return AssetKind::ScaleData;
  if (base.rfind("GameData", 0) == 0) return AssetKind::GameData;
  if (text.find("\"listItem\"") != std::string::npos) return AssetKind::ListItem;
  if (text.find("\"ListUpgrade\"") != std::string::npos) return AssetKind::UpgradeData;
  if (text.find("\"ListScale\"") != std::string::npos) return AssetKind::ScaleData;
  return AssetKind::Unknown;
}

template <typename Asset>
int ConvertFile(const std::string& path, const std::string& text, const char* records,
                std::size_t (*count)(const Asset&)) {
  Asset asset;
  std::string error;
  if (!ContentJson::Read(text, &asset, &error)) return Fail(path + ": " + error);
  const bool ok = asset.Convert();  // its reasons reach stderr through the engine log
  // Saved either way, as the editor would: a failed convert leaves its flag set in the file and
  // the records as they were. Members the asset has no field for are written back too.
  if (!GameContent::Save(path, asset, &error)) return Fail(error);
  if (!ok)
    return Fail(path + ": the columns do not convert; records kept, InstanceShowInfoBoxField set");
  std::printf("%s: %zu %s rebuilt from the columns\n", path.c_str(), count(asset), records);
  return 0;
}

int Convert(const std::string& path) {
  std::string text;
  if (!ReadFile(path, &text)) return Fail(path + ": cannot read the file");
  switch (KindOf(path, text)) {
    case AssetKind::ListItem:
      return ConvertFile<ListItem>(path, text, "dumbbells",
                                   [](const ListItem& a) { return a.listItem.size(); });
    case AssetKind::UpgradeData:
      return ConvertFile<UpgradeData>(path, text, "upgrade levels",
                                      [](const UpgradeData& a) { return a.ListUpgrade.size(); });
    case AssetKind::ScaleData:
      return ConvertFile<ScaleData>(path, text, "shape steps",
                                    [](const ScaleData& a) { return a.ListScale.size(); });
    case AssetKind::GameData:
      return Fail(path + ": GameData has no columns to convert");
    case AssetKind::Unknown: break;
  }
  return Fail(path + ": not a ListItem, UpgradeData or ScaleData file");
}

int AddItem(const std::string& path) {
  std::string text;
  if (!ReadFile(path, &text)) return Fail(path + ": cannot read the file");
  if (KindOf(path, text) != AssetKind::ListItem) return Fail(path + ": not a ListItem file");
  ListItem asset;
  std::string error;
  if (!ContentJson::Read(text, &asset, &error)) return Fail(path + ": " + error);
  asset.AddItem();
  if (!GameContent::Save(path, asset, &error)) return Fail(error);
  const Item& added = asset.listItem.back();
  std::printf("%s: added \"%s\" (ItemId %d)\n", path.c_str(), added.ItemName.c_str(),
              added.ItemId);
  return 0;
}

// ---- check ----

struct Report {
  int errors = 0;
  int warnings = 0;
  void Error(const std::string& s) {
    std::printf("error: %s\n", s.c_str());
    ++errors;
  }
  void Warning(const std::string& s) {
    std::printf("warning: %s\n", s.c_str());
    ++warnings;
  }
};

// The records must be what a convert of the columns gives, or the designer's columns lie.
template <typename Asset, typename Records>
void CheckColumns(Report* r, const char* file, const Asset& loaded, Records Asset::*list) {
  if (loaded.InstanceShowInfoBoxField)
    r->Error(std::string(file) + ": InstanceShowInfoBoxField is set (the last convert failed)");
  Asset copy = loaded;
  if (!copy.Convert()) {
    r->Error(std::string(file) + ": the columns do not convert");
    return;
  }
  const Records& a = loaded.*list;
  const Records& b = copy.*list;
  if (a.size() != b.size()) {
    r->Error(std::string(file) + ": the columns give " + std::to_string(b.size()) +
             " records, the file holds " + std::to_string(a.size()) +
             "; run lifter-data convert");
    return;
  }
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) {
      r->Error(std::string(file) + ": record " + std::to_string(i) +
               " differs from the columns; run lifter-data convert");
      return;
    }
}

void CheckItems(Report* r, const ListItem& list) {
  const char* f = GameContent::LIST_ITEM_FILE;
  for (std::size_t i = 0; i < list.listItem.size(); ++i) {
    const Item& it = list.listItem[i];
    const std::string at = std::string(f) + ": ItemId " + std::to_string(it.ItemId);
    if (it.ItemName.empty()) r->Error(at + " has no name");
    if (it.ItemSprite.empty()) r->Error(at + " has no sprite");
    if (it.PowPerLift == 0) r->Error(at + " gains no power");
    if (!(it.scale > 0.f && it.scale <= 1.f)) r->Error(at + " has a holder bound outside (0, 1]");
    if (i > 0) {
      const Item& prev = list.listItem[i - 1];
      if (it.Cost <= prev.Cost) r->Warning(at + " costs no more than the one before");
      if (it.PowPerLift <= prev.PowPerLift) r->Warning(at + " lifts no more than the one before");
    }
  }
}

void CheckUpgrades(Report* r, const UpgradeData& table) {
  const char* f = GameContent::UPGRADE_DATA_FILE;
  for (std::size_t i = 0; i < table.ListUpgrade.size(); ++i) {
    const Upgrade& u = table.ListUpgrade[i];
    const std::string at = std::string(f) + ": level " + std::to_string(i);
    if (!(u.LiftSpeed > 0.f)) r->Error(at + " has a lift speed that is not positive");
    if (!(u.EarnBonus >= 1.f)) r->Error(at + " has an earn bonus below 1 (lifts would gain 0)");
    if (!(u.OfflineBonus >= 0.f)) r->Error(at + " has negative offline minutes");
    if (i == 0 && u.Cost != 0) r->Warning(at + " has a cost, but the first level is never bought");
    if (i > 0 && u.Cost <= table.ListUpgrade[i - 1].Cost)
      r->Warning(at + " costs no more than the level below");
  }
  if (table.ListUpgrade.size() < 2) r->Warning(std::string(f) + ": nothing to buy");
}

void CheckScales(Report* r, const ScaleData& table) {
  const char* f = GameContent::SCALE_DATA_FILE;
  for (std::size_t i = 0; i < table.ListScale.size(); ++i) {
    const Scale& s = table.ListScale[i];
    if (!(s.Hip > 0.f && s.Head > 0.f))
      r->Error(std::string(f) + ": step " + std::to_string(i) +
               " has a width that is not positive");
  }
  // Powers above 10^7 always show step 999; a longer table would shrink the body back there.
  if (table.ListScale.size() > 1000)
    r->Warning(std::string(f) + ": steps past 999 show only between 10,000 and 10^7 power");
}

void CheckNames(Report* r, const std::vector<std::string>& names) {
  const char* f = GameContent::PLAYER_NAME_FILE;
  int empty = 0, padded = 0;
  for (const std::string& n : names) {
    if (n.empty()) ++empty;
    else if (n.front() == ' ' || n.back() == ' ' || n.back() == '\r') ++padded;
  }
  if (empty) r->Warning(std::string(f) + ": " + std::to_string(empty) + " empty name(s)");
  if (padded)
    r->Warning(std::string(f) + ": " + std::to_string(padded) +
               " name(s) with blanks or a carriage return at an end");
}

int Check() {
  GameContent c;
  std::string error;
  if (!GameContent::Load(&c, &error)) return Fail(error);
  Report r;
  CheckColumns(&r, GameContent::LIST_ITEM_FILE, c.listItem, &ListItem::listItem);
  CheckColumns(&r, GameContent::UPGRADE_DATA_FILE, c.upgradeData, &UpgradeData::ListUpgrade);
  CheckColumns(&r, GameContent::SCALE_DATA_FILE, c.scaleData, &ScaleData::ListScale);
  CheckItems(&r, c.listItem);
  CheckUpgrades(&r, c.upgradeData);
  CheckScales(&r, c.scaleData);
  CheckNames(&r, c.playerNames);
  if (c.gameData.PVPTime < 5)
    r.Warning(std::string(GameContent::GAME_DATA_FILE) +
              ": PVPTime under 5 s, opponents never lift");
  std::printf("%s: %zu dumbbells, %zu upgrade levels, %zu shape steps, %zu opponent names, "
              "duel %d s; %d error(s), %d warning(s)\n",
              engine::Resources::Root().c_str(), c.listItem.listItem.size(),
              c.upgradeData.ListUpgrade.size(), c.scaleData.ListScale.size(), c.playerNames.size(),
              c.gameData.PVPTime, r.errors, r.warnings);
  return r.errors == 0 ? 0 : 1;
}

// ---- balance ----

std::string Clock(double seconds) {
  const long s = static_cast<long>(seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

// A player who taps as fast as the lift gauge allows (at most 4 taps a second), sells only when
// the next purchase is in reach (2 s of paused input per sale) and always buys the cheapest thing
// on offer: the next dumbbell or the next level of any track. No boosts, duels or offline pay.
int Balance() {
  GameContent c;
  std::string error;
  if (!GameContent::Load(&c, &error)) return Fail(error);
  const std::vector<Item>& items = c.listItem.listItem;
  const std::vector<Upgrade>& ups = c.upgradeData.ListUpgrade;
  constexpr double kFastestTap = 0.25;
  constexpr double kSalePause = 2.0;
  double t = 0;
  long double money = 0, pow = 0;
  std::size_t item = 0;
  std::size_t level[3] = {0, 0, 0};  // lift, earn, offline
  std::printf("%-4s %-20s %22s %14s %12s  %s\n", "id", "dumbbell", "cost", "power/lift",
              "bought at", "levels lift/earn/offline");
  std::printf("%-4d %-20s %22s %14llu %12s  0/0/0\n", items[0].ItemId, items[0].ItemName.c_str(),
              "start", static_cast<unsigned long long>(items[0].PowPerLift), Clock(0).c_str());
  while (true) {
    // On a tie the earn level goes first, then the dumbbell, then lift speed, then offline.
    int pick = -1;  // 0..2 a track, 3 the next dumbbell
    uint64_t price = 0;
    for (int k : {1, 3, 0, 2}) {
      const bool open = k == 3 ? item + 1 < items.size() : level[k] + 1 < ups.size();
      if (!open) continue;
      const uint64_t cost = k == 3 ? items[item + 1].Cost : ups[level[k] + 1].Cost;
      if (pick < 0 || cost < price) pick = k, price = cost;
    }
    if (pick < 0) break;
    const long double gain =
        static_cast<long double>(items[item].PowPerLift) *
        static_cast<long double>(static_cast<uint64_t>(ups[level[1]].EarnBonus));
    const double period = std::max(0.5 * ups[level[0]].LiftSpeed, kFastestTap);
    const long double need = static_cast<long double>(price) - money - pow;
    if (need > 0) {
      const long double lifts = gain > 0 ? std::ceil(need / gain) : 1e30L;
      if (lifts > 1e12L) {
        std::printf("stalls: the next purchase needs %.3Lg more lifts\n", lifts);
        return 1;
      }
      t += static_cast<double>(lifts) * period;
      pow += lifts * gain;
    }
    if (money < price) money += pow, pow = 0, t += kSalePause;
    money -= price;
    if (pick < 3) {
      ++level[pick];
      continue;
    }
    const Item& it = items[++item];
    std::printf("%-4d %-20s %22llu %14llu %12s  %zu/%zu/%zu\n", it.ItemId, it.ItemName.c_str(),
                static_cast<unsigned long long>(it.Cost),
                static_cast<unsigned long long>(it.PowPerLift), Clock(t).c_str(), level[0],
                level[1], level[2]);
  }
  std::printf("every upgrade bought at %s of tapping\n", Clock(t).c_str());
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: lifter-data convert FILE | additem FILE | check [DIR] | balance [DIR]\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  if ((cmd == "convert" || cmd == "additem") && argc == 3)
    return cmd == "convert" ? Convert(argv[2]) : AddItem(argv[2]);
  if ((cmd == "check" || cmd == "balance") && argc <= 3) {
    if (argc == 3) engine::Resources::SetRoot(argv[2]);
    return cmd == "check" ? Check() : Balance();
  }
  return Usage();
}
