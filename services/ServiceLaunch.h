#pragma once
// Process-wide state of the service layer that belongs to one launch: the backend flag, user and
// analytics buffer, the service wrappers, the shared ad clients (and their SDK subscriptions),
// the dispatcher's queue. A phone starts every launch in a fresh process; a front-end that
// launches the game scene again in the same process calls Reset before building the new scene.
// The installed platforms (BackendPlatform, MediationSdk) stay.
struct ServiceLaunch {
  static void Reset();
};
