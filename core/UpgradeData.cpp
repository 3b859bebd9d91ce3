#include "core/UpgradeData.h"

#include <cstdint>

#include "core/GameConstant.h"
#include "engine/Log.h"

const Upgrade* UpgradeData::GetUpgrade(int level) const {
  if (level < 0 || static_cast<std::size_t>(level) >= ListUpgrade.size()) return nullptr;
  return &ListUpgrade[static_cast<std::size_t>(level)];
}

bool UpgradeData::Convert() {
  const std::vector<float> lift = GameConstant::stringToFloatArray(_liftSpeed);
  const std::vector<float> earn = GameConstant::stringToFloatArray(_earnBonus);
  const std::vector<int> offline = GameConstant::stringToIntArray(_offlineBonus);
  const std::vector<uint64_t> cost = GameConstant::stringToUlongArray(_Cost);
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
  InstanceShowInfoBoxField = false;
  ListUpgrade.clear();
  for (std::size_t i = 0; i < n; ++i)
    ListUpgrade.push_back({lift[i], earn[i], static_cast<float>(offline[i]), cost[i]});
  return true;
}
