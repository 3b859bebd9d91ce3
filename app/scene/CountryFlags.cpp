/*
 * Hands out one fixed list of sixteen country codes, built on the first call.
 */
#include "app/scene/CountryFlags.h"

const std::vector<std::string>& CountryFlagCodes() {
  static const std::vector<std::string> codes = {"US", "GB", "VN", "JP", "FR", "DE", "IT", "BR",
                                                 "IN", "ID", "SE", "NG", "UA", "TR", "MX", "CN"};
  return codes;
}
