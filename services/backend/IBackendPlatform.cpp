/*
 * Holds the process's one backend implementation in a function-local static that Use replaces and
 * Current hands out as a shared_ptr copy, so a caller's copy outlives a replacement. Current gives
 * null until Use has run, and callers have to test for that.
 */
#include "services/backend/IBackendPlatform.h"

namespace {
std::shared_ptr<IBackendPlatform>& Installed() {
  static std::shared_ptr<IBackendPlatform> p;
  return p;
}
}  // namespace

void BackendPlatform::Use(std::shared_ptr<IBackendPlatform> platform) {
  Installed() = std::move(platform);
}
std::shared_ptr<IBackendPlatform> BackendPlatform::Current() { return Installed(); }

const char* DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}
