#pragma once
// The ads on the game's screen, for an ad network that draws through the game (AdPresenter): a
// canvas above every other holding the banner strip along the bottom and the full-screen ad.
//
// A full-screen ad covers the game and swallows its presses. A rewarded one counts its reward
// time down ("Reward in 5") with a progress bar and can be closed at any time with "AdClose";
// an interstitial shows "AdClose" once its close time has passed. Times are real time. The call
// to action ("AdCallToAction") and the banner's button report clicks.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "services/ads/AdPresenter.h"

namespace engine {
class Button;
class Image;
class Object;
class Scene;
class Text;
}  // namespace engine

// The height the home layout leaves free at the bottom for the banner, in canvas units.
constexpr float kAdBannerHeight = 150.0f;

class AdOverlay : public engine::Component, public IAdPresenter {
 public:
  // Widgets, set by BuildAdOverlay.
  engine::Ref<engine::Object> banner, fullScreen, closeButton, countdownGroup;
  engine::Ref<engine::Image> bannerBack, bannerArtBack, bannerArt, card, art, progress, cta, bannerCta;
  engine::Ref<engine::Text> bannerTitle, bannerText, bannerCtaLabel, title, text, ctaLabel, countdown;

  bool ShowFullScreen(const FullScreenAd& ad, FullScreenAdEvents events) override;
  void ShowBanner(const BannerAd& banner) override;
  void HideBanner() override;
  bool showing() const { return showing_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Watch();
  void Close();
  void Click();

  bool showing_ = false;
  FullScreenAd ad_;
  FullScreenAdEvents events_;
  double watched_ = 0;  // real seconds on screen
  engine::RoutineHandle watch_;
};

// Builds the canvas and its presenter; call it after the game's own canvas, so the ads lie
// above every screen for presses as well as for drawing.
AdOverlay* BuildAdOverlay(engine::Scene& scene);
