#pragma once
// What the ad pacing asks of the home screen: open one of the three boost offers, reveal the
// five-times sell button. The home screen (PanelHome) implements it; each call returns at once
// and what the player then does is the screen's business.
class AdOfferScreen {
 public:
  virtual ~AdOfferScreen() = default;

  virtual void ShowPopupAutoclick() = 0;
  virtual void ShowPopupDoubleGain() = 0;
  virtual void ShowPopupDoubleHand() = 0;
  virtual void ShowOffSuperSell() = 0;

 protected:
  AdOfferScreen() = default;
  AdOfferScreen(const AdOfferScreen&) = default;
  AdOfferScreen& operator=(const AdOfferScreen&) = default;
};
