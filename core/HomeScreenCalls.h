#pragma once
// What the game core asks of the home screen. The home screen (PanelHome) implements it; the
// core holds it through GameplayManager::panelHome() and knows nothing else of the screen.
#include <cstdint>
#include <string>

#include "engine/Routine.h"

class HomeScreenCalls {
 public:
  virtual ~HomeScreenCalls() = default;

  // True while the lift gauge is empty: the right hand may lift.
  virtual bool CanLift() const = 0;
  // Start the lift gauge (does nothing while one is running).
  virtual void ActLift() = 0;
  // One floating gain label, exactly the text given.
  virtual void ShowText(const std::string& text) = 0;
  // A sale has just paid: the money stored now, from `moneyBefore`. Shown, not stored.
  virtual void ShowSale(uint64_t /*moneyBefore*/) {}
  // A tap that lifted nothing because the gauge is still running.
  virtual void TapNotLifted() {}
  // A returning player: offer the offline earnings and the day's gift.
  virtual void ShowOffline() = 0;
  // A new player: the first-launch setup.
  virtual void InitFirstTime() = 0;
  // The tap hint goes at the first tap; the sell hint at the first sale that counts.
  virtual void HideTapHint() = 0;
  virtual void HideSellHint() = 0;
  // The duel search screen, started by the opponent's generation on the controller's object;
  // e = 1 for a female opponent, 0 for a male one.
  virtual engine::Routine SearchEnemy(int e) = 0;

 protected:
  HomeScreenCalls() = default;
  HomeScreenCalls(const HomeScreenCalls&) = default;
  HomeScreenCalls& operator=(const HomeScreenCalls&) = default;
};
