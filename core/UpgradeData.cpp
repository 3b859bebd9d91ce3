/*
 * Looks up levels in the upgrade table and rebuilds that table from four text columns. Convert
 * parses the columns, checks that they are readable and equally long, then joins them by index
 * into ListUpgrade, where GetUpgrade finds them by level. InstanceShowInfoBoxField ends true after
 * a refused convert and false after a successful one.
 */
#include "core/UpgradeData.h"

#include <cstdint>
#include <string>

#include "core/GameConstant.h"
#include "engine/Log.h"

// Null means the level is outside the table. The pointer leads into ListUpgrade, so it must not be
// kept across a successful Convert, which clears and refills that vector.
const Upgrade* UpgradeData::GetUpgrade(int level) const {
  if (level < 0 || static_cast<std::size_t>(level) >= ListUpgrade.size()) return nullptr;
  return &ListUpgrade[static_cast<std::size_t>(level)];
}

bool UpgradeData::Convert() {
  std::string bad[4];
  const std::vector<float> lift = GameConstant::stringToFloatArray(_liftSpeed, &bad[0]);
  const std::vector<float> earn = GameConstant::stringToFloatArray(_earnBonus, &bad[1]);
  const std::vector<int> offline = GameConstant::stringToIntArray(_offlineBonus, &bad[2]);
  const std::vector<uint64_t> cost = GameConstant::stringToUlongArray(_Cost, &bad[3]);
  // A typo must not shift the values after it onto the wrong levels.
  static constexpr const char* kColumns[4][2] = {{"_liftSpeed", "a decimal number"},
                                                 {"_earnBonus", "a decimal number"},
                                                 {"_offlineBonus", "a whole number"},
                                                 {"_Cost", "a whole number of 0 or more"}};
  bool unreadable = false;
  for (int i = 0; i < 4; ++i)
    if (!bad[i].empty()) {
      engine::Log::Error(std::string("UpgradeData convert: ") + kColumns[i][0] + " holds \"" +
                         bad[i] + "\", which is not " + kColumns[i][1]);
      unreadable = true;
    }
  // Tested after the loop so that one run logs every unreadable column, not just the first.
  if (unreadable) {
    InstanceShowInfoBoxField = true;
    return false;
  }
  const std::size_t n = lift.size();
  // An all-empty set of columns would wipe the table the game needs, so it is refused too.
  if (earn.size() != n || offline.size() != n || cost.size() != n || n == 0) {
    engine::Log::Warning("UpgradeData convert: _liftSpeed " + std::to_string(lift.size()));
    engine::Log::Warning("UpgradeData convert: _earnBonus " + std::to_string(earn.size()));
    engine::Log::Warning("UpgradeData convert: _offlineBonus " + std::to_string(offline.size()));
    engine::Log::Warning("UpgradeData convert: _Cost " + std::to_string(cost.size()));
    InstanceShowInfoBoxField = true;
    return false;
  }
  // Nothing is refused past this point; clearing any earlier would lose the old table on a failed
  // convert. The index becomes the level: costs 0, 50, 120 make 50 the price of level 1.
  InstanceShowInfoBoxField = false;
  ListUpgrade.clear();
  for (std::size_t i = 0; i < n; ++i)
    ListUpgrade.push_back({lift[i], earn[i], static_cast<float>(offline[i]), cost[i]});
  return true;
}
