/*
 * Serves a fixed table of house-ad creatives from a function-local static, built on the first
 * call; callers index it modulo its size, so it must not be empty.
 */
#include "platform/ads/HouseAds.h"

const std::vector<HouseAd>& HouseAds() {
  static const std::vector<HouseAd> ads = {
      {"SUPER BOOTS", "Lift five times faster for 30 seconds!", "boost_superboots", "GET BOOTS", 0xFF6FA5},
      {"DUEL A RIVAL", "Carry dumbbell 5 and win timed duels for muscle.", "icon_duel", "FIGHT", 0x9C6BFF},
      {"HEAVIER IRON", "Every new dumbbell lifts more muscle per tap.", "item_12", "LIFT NOW", 0xFF8A3D},
      {"SELL FOR 5x", "Watch once, sell your muscle for five times the coins.", "x5", "SELL BIG", 0x5CD65C},
  };
  return ads;
}
