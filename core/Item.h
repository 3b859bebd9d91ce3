#pragma once
// One dumbbell of the shop list.
#include <cstdint>
#include <string>

struct Item {
  int ItemId = 0;          // 1..N in list order; stored as the carried / best dumbbell
  std::string ItemName;    // display name
  std::string ItemSprite;  // icon sprite name, e.g. "item_3"
  std::string ItemPrefab;  // model template put in the hand; empty = nothing is attached
  uint64_t Cost = 0;       // price in money
  uint64_t PowPerLift = 0; // power per lift before bonuses
  float scale = 0.f;       // lower bound of the hand holder's counter-scale as the body grows

  bool operator==(const Item&) const = default;
};
