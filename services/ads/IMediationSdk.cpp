/*
 * Keeps the installed SDK in one function-local static, so Current returns null until Use has run.
 */
#include "services/ads/IMediationSdk.h"

namespace {
std::shared_ptr<IMediationSdk>& Installed() {
  static std::shared_ptr<IMediationSdk> sdk;
  return sdk;
}
}  // namespace

void MediationSdk::Use(std::shared_ptr<IMediationSdk> sdk) { Installed() = std::move(sdk); }
std::shared_ptr<IMediationSdk> MediationSdk::Current() { return Installed(); }
