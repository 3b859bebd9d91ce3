#include "services/ads/AdsTimerManager.h"

#include "common/Messenger.h"
#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "services/ads/AdsHelper.h"
#include "services/backend/GameTracking.h"

namespace {
float Now() { return float(engine::Time::realtimeSinceStartup()); }
}  // namespace

void AdsTimerManager::StampReward(float now) {
  if (HasInstance()) Instance()->_lastReward = now;
}

void AdsTimerManager::Awake() {
  Singleton<AdsTimerManager>::Awake();
  // The super clocks count from the start of this launch, as in a fresh process: a relaunch
  // in the same process (the driver's restart) does not find them long overdue.
  _lastSuperBoots = _lastSuperSell = Now();
}

void AdsTimerManager::Start() {
  timeAfk = kIdleInterstitial;
  _lastReward = Now();
}

void AdsTimerManager::Update() {
  GameplayManager* gm = GameplayManager::HasInstance() ? GameplayManager::Instance() : nullptr;
  if (!gm) return;
  const bool normal = gm->mode == GameplayManager::Mode::NORMAL;
  BoostOffer(Now(), normal);
  if (GameSave::GetMaxItemCarry() < kInterstitialFrom) return;
  IdleInterstitial(gm->Afk);
  if (GameSave::GetMaxItemCarry() < kSuperFrom) return;
  SuperOffers(normal);
}

void AdsTimerManager::BoostOffer(float now, bool normal) {
  if (!(now - _lastReward > kOfferPeriod) || !normal) return;
  const int m = GameSave::GetMaxItemCarry();
  const int n = m >= kDoubleHandFrom ? 3 : m >= kDoubleGainFrom ? 2 : m >= kOffersFrom ? 1 : 0;
  if (n == 0) return;
  GameplayManager* gm = GameplayManager::Instance();
  AdOfferScreen* home = screen();
  // A boost already running shows nothing and leaves the clock alone: the next frame draws again.
  switch (engine::Random::Range(0, n)) {
    case 0:
      if (gm->autoClickBoots) return;
      if (home) home->ShowPopupAutoclick();
      break;
    case 1:
      if (gm->doubleGain != 1) return;
      if (home) home->ShowPopupDoubleGain();
      break;
    default:
      if (gm->doubleHand) return;
      if (home) home->ShowPopupDoubleHand();
      break;
  }
  _lastReward = Now();
}

void AdsTimerManager::IdleInterstitial(bool afk) {
  if (afk) {
    if (timeAfk <= 0) {
      timeAfk = kIdleInterstitial;
      ViewInternAds(kIdlePlacement);
    } else {
      timeAfk -= engine::Time::deltaTime();
    }
  } else if (timeAfk <= kActiveFloor) {
    // Idling again brings the next one after 5 to 45 s, never sooner.
    timeAfk = kActiveFloor;
  }
}

void AdsTimerManager::SuperOffers(bool normal) {
  if (!normal) return;  // a timer that comes due in a duel fires on the first normal frame
  if (Now() - _lastSuperBoots > kSuperPeriod) {
    Messenger::Broadcast(GameConstant::SUPERBOOTS);
    _lastSuperBoots = Now();
    if (Now() - _lastSuperSell < kSuperSeparation)
      _lastSuperSell += engine::Random::Range(kSuperShiftMin, kSuperShiftMax);
  }
  if (Now() - _lastSuperSell > kSuperPeriod) {
    if (AdOfferScreen* home = screen()) home->ShowOffSuperSell();
    _lastSuperSell = Now();
    if (Now() - _lastSuperBoots < kSuperSeparation)
      _lastSuperBoots += engine::Random::Range(kSuperShiftMin, kSuperShiftMax);
  }
}

void AdsTimerManager::ViewInternAds(const std::string& ev) {
  GameSave::SessionInternCount(GameSave::SessionInternCount() + 1);
  GameTracking::LogEvent("show_interstitial_ads_" + ev);
  AdsHelper::ShowInterstitialAd(ev);
}
