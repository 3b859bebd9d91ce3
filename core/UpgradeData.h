#pragma once
// The upgrade table asset: four designer columns and the levels built from them.
#include <string>
#include <vector>

#include "core/Upgrade.h"

struct UpgradeData {
  std::string _liftSpeed;     // float column
  std::string _earnBonus;     // float column
  std::string _offlineBonus;  // int column (minutes)
  std::string _Cost;          // u64 column
  bool InstanceShowInfoBoxField = false;
  std::vector<Upgrade> ListUpgrade;  // index = level

  // The level's record, or nullptr when level < 0 or level >= count.
  const Upgrade* GetUpgrade(int level) const;

  // Authoring: rebuilds ListUpgrade from the four columns when they have one common, non-zero
  // length. Otherwise logs the four lengths (lift speed, earn bonus, offline bonus, cost; one per
  // line), raises the flag and keeps the table. Returns true when the table was rebuilt.
  bool Convert();
};
