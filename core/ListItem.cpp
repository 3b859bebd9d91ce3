/*
 * Looks up dumbbell records and fills their prices and lift powers from two text columns. Convert
 * parses and checks both columns before it writes, so a refused conversion leaves the records
 * untouched.
 */
#include "core/ListItem.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/GameConstant.h"
#include "engine/Log.h"

const Item* ListItem::GetItem(int id) const {
  // A linear search in list order; with duplicate ids the earliest record wins.
  for (const Item& item : listItem)
    if (item.ItemId == id) return &item;
  return nullptr;
}

bool ListItem::Convert() {
  std::string bad[2];
  const std::vector<uint64_t> cost = GameConstant::stringToUlongArray(_cost, &bad[0]);
  const std::vector<uint64_t> pow = GameConstant::stringToUlongArray(_PowPerLift, &bad[1]);
  // A typo must not shift the values after it onto the wrong dumbbells.
  static constexpr const char* kColumns[2] = {"_cost", "_PowPerLift"};
  // Both columns are examined before returning, so one run logs the faults of both.
  bool unreadable = false;
  for (int i = 0; i < 2; ++i)
    if (!bad[i].empty()) {
      engine::Log::Error(std::string("ListItem convert: ") + kColumns[i] + " holds \"" + bad[i] +
                         "\", which is not a whole number of 0 or more");
      unreadable = true;
    }
  if (unreadable) {
    InstanceShowInfoBoxField = true;
    return false;
  }
  // Empty columns would leave nothing to repeat, so they are refused like unequal ones.
  if (cost.size() != pow.size() || cost.empty()) {
    engine::Log::Warning("ListItem convert: _cost has " + std::to_string(cost.size()) +
                         " values, _PowPerLift has " + std::to_string(pow.size()));
    InstanceShowInfoBoxField = true;
    return false;
  }
  InstanceShowInfoBoxField = false;
  for (std::size_t i = 0; i < listItem.size(); ++i) {
    // Three values over five records are read at 0, 1, 2, 2, 2; values beyond the list's length
    // are ignored.
    const std::size_t at = std::min(i, cost.size() - 1);
    listItem[i].Cost = cost[at];
    listItem[i].PowPerLift = pow[at];
  }
  return true;
}

void ListItem::AddItem() {
  Item item;
  // The id comes from the count, not the highest id: four records give 5.
  item.ItemId = static_cast<int>(listItem.size()) + 1;
  item.ItemName = "Item " + std::to_string(item.ItemId);
  listItem.push_back(item);
}
