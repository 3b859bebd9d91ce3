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
  // Members of the file this was read from that the asset has no field for (a designer's
  // comment, a note on a record), kept so that saving writes them back; the form is
  // ContentJson's own. Empty when there were none.
  std::string keptJson;

  // The level's record, or nullptr when level < 0 or level >= count.
  const Upgrade* GetUpgrade(int level) const;

  // Authoring: rebuilds ListUpgrade from the four columns when every piece is a number and they
  // have one common, non-zero length. A piece that is not a number logs the column and the
  // piece; other lengths log the four lengths (lift speed, earn bonus, offline bonus, cost; one
  // per line). Either way the flag is raised and the table is kept. Returns true when the table
  // was rebuilt.
  bool Convert();
};
