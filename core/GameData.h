#pragma once
// The two global settings.

struct GameData {
  float BaseLiftSpeed = 1.1f;  // carried only; lift timing comes from the upgrade table
  int PVPTime = 30;            // duel length in seconds

  bool operator==(const GameData&) const = default;
};
