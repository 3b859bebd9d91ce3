#pragma once
// How an ad network without a screen of its own puts its ads on the game's screen: the network
// asks the presenter (a scene object of the game scene) to show a full-screen ad or the banner,
// and the presenter draws it with the game's UI and reports back what the viewer did. The
// network decides the rules (how long until the reward, until the close button); the presenter
// only shows them. Main thread only, both ways.
#include <cstdint>
#include <functional>
#include <string>

// One house ad: what the game advertises about itself.
struct HouseAd {
  std::string title;
  std::string text;
  std::string icon;            // a sprite name of the game's atlas
  std::string callToAction;
  uint32_t colorRgb = 0xFF8A3D;  // the creative's main colour
};

struct FullScreenAd {
  enum class Format { Interstitial, Rewarded };
  Format format = Format::Interstitial;
  std::string unit;
  HouseAd creative;
  float closeAfterSeconds = 0;   // real time until the close button may be used
  float rewardAfterSeconds = 0;  // rewarded: real time watched until the reward is earned
};

// What the viewer did with a full-screen ad. Each is called at most once, in this order where
// they come: displayed, clicked (any number of times), rewarded, closed (always last).
struct FullScreenAdEvents {
  std::function<void()> displayed;
  std::function<void()> clicked;
  std::function<void()> rewarded;
  std::function<void()> closed;
};

struct BannerAd {
  std::string unit;
  HouseAd creative;
  uint32_t backgroundRgba = 0xFFFFFFFFu;
};

class IAdPresenter {
 public:
  virtual ~IAdPresenter() = default;
  // False (and no event) when it cannot show one now, e.g. another is on screen.
  virtual bool ShowFullScreen(const FullScreenAd& ad, FullScreenAdEvents events) = 0;
  // Shows or replaces the bottom strip.
  virtual void ShowBanner(const BannerAd& banner) = 0;
  virtual void HideBanner() = 0;
};

// The presenter of the current scene, if it has one.
class AdPresenter {
 public:
  static void Use(IAdPresenter* presenter);
  static IAdPresenter* Current();
};
