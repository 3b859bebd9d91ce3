/*
 * Starts the backend and the quit report, then asks for the banner without waiting for the
 * backend's answer.
 */
#include "services/backend/AppManager.h"

#include "core/GameplayManager.h"
#include "services/ads/AdsManager.h"
#include "services/backend/GameTracking.h"
#include "services/backend/RFirebaseManager.h"

void AppManager::OnFirebaseInitDone(bool) {}

void AppManager::Awake() {
  RFirebaseManager::Init(&AppManager::OnFirebaseInitDone);
  Singleton<AppManager>::Awake();
  GameplayManager::QuitReport = &GameTracking::Log_Event_Quit;
}

void AppManager::Start() {
  // Without an ads manager the banner is skipped.
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowBannerAd(BannerAdPosition::Bottom);
}
