#pragma once
// A duel fighter as a card shows it: an id, the name, the country code of the flag and a score.
#include <cstdint>
#include <string>
#include <utility>

struct PlayerData {
  int32_t id = 0;
  std::string name;
  std::string countryCode;  // the flag texture is "flags/" + this
  int32_t point = 0;

  PlayerData() = default;
  PlayerData(int32_t pId, std::string pName, std::string pCountryCode, int32_t pPoint)
      : id(pId), name(std::move(pName)), countryCode(std::move(pCountryCode)), point(pPoint) {}
};
