#pragma once
// The creatives the local network serves: the game advertising itself. A load picks the next
// one in turn, so a player sees them all.
#include <cstddef>
#include <vector>

#include "services/ads/AdPresenter.h"

const std::vector<HouseAd>& HouseAds();
