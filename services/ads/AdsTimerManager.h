#pragma once
// The ad pacing: frame by frame, when the game pushes ads at the player unasked.
//   A. a boost offer (auto-click, double gain, double hand) at most once a minute of real time,
//      from the 4th dumbbell on, in normal play only; a rewarded request anywhere, or an offer
//      opened by a purchase, also restarts that minute;
//   B. an interstitial after each 45 s of idle lifting (scaled game time, so a paused game
//      stands still), from the 3rd dumbbell on; active play pulls the countdown down to 5 s;
//   C. the super-boots broadcast and the five-times sell offer, each every 135 s of real time,
//      kept 10 to 15 s apart, from the 15th dumbbell on, in normal play only.
// The values are fixed; the remote pacing values are not consulted.
#include <string>

#include "common/Singleton.h"
#include "engine/Ref.h"
#include "services/ads/AdOfferScreen.h"

class AdsTimerManager : public Singleton<AdsTimerManager> {
 public:
  static constexpr float kOfferPeriod = 60.0f;        // real seconds
  static constexpr float kIdleInterstitial = 45.0f;   // scaled seconds
  static constexpr float kActiveFloor = 5.0f;         // scaled seconds
  static constexpr float kSuperPeriod = 135.0f;       // real seconds
  static constexpr float kSuperSeparation = 10.0f;    // real seconds
  static constexpr float kSuperShiftMin = 10.0f, kSuperShiftMax = 15.0f;
  static constexpr int kOffersFrom = 4, kDoubleGainFrom = 7, kDoubleHandFrom = 10;
  static constexpr int kInterstitialFrom = 3, kSuperFrom = 15;
  static constexpr const char* kIdlePlacement = "AfkIntern";

  // Real time since start-up, seconds.
  float _lastReward = 0;      // the last boost offer shown or rewarded ad requested
  float _lastSuperBoots = 0;  // the last super-boots broadcast (possibly moved forward)
  float _lastSuperSell = 0;   // the last super-sell offer (possibly moved forward)
  // Scaled seconds left to the next idle interstitial.
  float timeAfk = kIdleInterstitial;

  // The screen the offers open on (configured by the scene).
  template <class Screen>  // a component that implements AdOfferScreen (PanelHome)
  void SetOfferScreen(Screen* screen) {
    screenAlive_ = screen;
    screen_ = screen;
  }

  // Counted, logged as "show_interstitial_ads_" + ev, then shown if one is loaded.
  void ViewInternAds(const std::string& ev);

  // Restarts the boost-offer minute at `now` (real time since start-up) on the pacing of the
  // current scene, if it has one: the hook of a rewarded request and of a purchase's offer.
  static void StampReward(float now);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  AdOfferScreen* screen() const { return screenAlive_ ? screen_ : nullptr; }
  void BoostOffer(float now, bool normal);
  void IdleInterstitial(bool afk);
  void SuperOffers(bool normal);

  engine::Ref<engine::Component> screenAlive_;
  AdOfferScreen* screen_ = nullptr;
};
