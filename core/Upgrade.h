#pragma once
// One level of the shared upgrade table (each upgrade track indexes it with its own level).
#include <cstdint>

struct Upgrade {
  float LiftSpeed = 1.f;     // lift period factor in seconds (lift track); smaller is faster
  float EarnBonus = 1.f;     // gain multiplier (earn track); its whole part is used
  float OfflineBonus = 0.f;  // most minutes away that offline earnings count (offline track)
  uint64_t Cost = 0;         // price of reaching this level from the one below; level 0 is free

  bool operator==(const Upgrade&) const = default;
};
