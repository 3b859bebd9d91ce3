/*
 * Keeps one process-wide presenter pointer without owning it; it is null until Use sets it.
 */
#include "services/ads/AdPresenter.h"

namespace {
IAdPresenter*& Installed() {
  static IAdPresenter* presenter = nullptr;
  return presenter;
}
}  // namespace

void AdPresenter::Use(IAdPresenter* presenter) { Installed() = presenter; }
IAdPresenter* AdPresenter::Current() { return Installed(); }
