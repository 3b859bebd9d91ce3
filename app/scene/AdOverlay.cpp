/*
 * Draws banner and full-screen ads over the game and reports to the ad's events what the viewer
 * does. BuildAdOverlay assembles the widgets on a sleeping canvas, and waking it makes the overlay
 * the current presenter and connects its buttons. ShowFullScreen stores the ad with its events and
 * starts Watch, a coroutine that counts real time, drives the countdown and reports the reward.
 * Close, or the overlay's destruction, ends the ad and reports it closed. showing_ marks the time
 * between, when events_ belongs to the ad on screen; the banner is independent of it.
 */
#include "app/scene/AdOverlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/scene/UiStyle.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace UiStyle;

constexpr int kAdSortingOrder = 100;  // above every screen of the game
const glm::vec4 kBackdrop = Hex(0x0E1024, 0.97f);  // the game is all but hidden, as under a real ad

// Splits 0xRRGGBBAA into colour and opacity: 0xFFFFFF80 becomes white with alpha 128 / 255, about
// 0.5.
glm::vec4 Rgba(uint32_t rgba) { return Hex(rgba >> 8, float(rgba & 0xFF) / 255.0f); }

void BuildBanner(engine::Object* canvas, AdOverlay& o) {
  engine::Object* strip = Rect(canvas, "AdBanner", At{});
  auto* rt = strip->GetComponent<engine::RectTransform>();
  // Anchored to both bottom corners, so the strip follows the canvas width. The zero in sizeDelta
  // adds nothing to that width, while the height stays fixed.
  rt->anchorMin = {0.0f, 0.0f};
  rt->anchorMax = {1.0f, 0.0f};
  rt->pivot = {0.5f, 0.0f};
  rt->anchoredPosition = {0.0f, 0.0f};
  rt->sizeDelta = {0.0f, kAdBannerHeight};
  // The strip takes its own presses: a tap on it never lifts.
  o.bannerBack = strip->AddComponent<engine::Image>(kWhite);
  o.banner = strip;

  engine::Object* line = Rect(strip, "AdBannerLine", At{});
  auto* lrt = line->GetComponent<engine::RectTransform>();
  lrt->anchorMin = {0.0f, 1.0f};
  lrt->anchorMax = {1.0f, 1.0f};
  lrt->pivot = {0.5f, 1.0f};
  lrt->sizeDelta = {0.0f, 4.0f};
  line->AddComponent<engine::Image>(kTrack)->raycastTarget = false;

  o.bannerArtBack = Panel(strip, "AdBannerArtBack", Anchored({0.0f, 0.5f}, 24, 0, 112, 112), kOrange, 28);
  o.bannerArt = Icon(o.bannerArtBack->object(), "AdBannerArt", "icon_ad", Center(0, 0, 86, 86));
  o.bannerTitle = Label(strip, "AdBannerTitle", "", Anchored({0.0f, 0.5f}, 156, 24, 560, 56), 44, kInk,
                        engine::TextAlign::Left);
  o.bannerText = Label(strip, "AdBannerText", "", Anchored({0.0f, 0.5f}, 156, -28, 560, 44), 30, kInkSoft,
                       engine::TextAlign::Left);
  engine::Button* cta = Button(strip, "AdBannerCta", "", Anchored({1.0f, 0.5f}, -24, 0, 230, 96), kOrange, 36);
  o.bannerCta = cta->object()->GetComponent<engine::Image>();
  o.bannerCtaLabel = Label(cta->object(), "Label", "", Center(0, 0, 200, 70), 36, kWhite);
  // The "Ad" mark on the artwork's corner, clear of the text and the button.
  engine::Image* tag = Panel(strip, "AdBannerTag", Anchored({0.0f, 1.0f}, 8, -8, 56, 32), kSun, 10);
  Label(tag->object(), "Label", "Ad", Center(0, 0, 52, 28), 24, kInk);
  // A click on the banner has no result for the game: the house ad advertises the game itself.
  strip->SetActive(false);
}

void BuildFullScreen(engine::Object* canvas, AdOverlay& o) {
  engine::Object* root = Stretch(canvas, "AdOverlay");
  root->AddComponent<engine::Image>(kBackdrop)->raycastTarget = true;  // nothing below takes a press
  o.fullScreen = root;

  o.card = Panel(root, "AdCard", Center(0, 20, 920, 1300), kOrange, 64, true, true);
  engine::Object* card = o.card->object();
  Icon(card, "AdGlow", "glow", Center(0, 250, 780, 780), Hex(0xFFFFFF, 0.45f));
  o.art = Icon(card, "AdArt", "icon_ad", Center(0, 250, 460, 460));
  o.title = Label(card, "AdTitle", "", Center(0, -120, 840, 120), 92, kWhite);
  o.title->outlineColor = Hex(0x2B2D42, 0.45f);
  o.text = Label(card, "AdText", "", Center(0, -262, 780, 150), 46, kWhite);
  o.text->wrap = true;
  engine::Button* cta = Button(card, "AdCallToAction", "", Center(0, -460, 600, 160), kWhite, 64);
  o.cta = cta->object()->GetComponent<engine::Image>();
  o.ctaLabel = Label(cta->object(), "Label", "", Center(0, 0, 560, 120), 64, kOrange);
  o.progress = Gauge(card, "AdProgress", Anchored({0.5f, 0.0f}, 0, 48, 800, 36), kSun);

  engine::Image* tag = Panel(root, "AdTag", Anchored({0.0f, 1.0f}, 36, -40, 110, 64), kSun, 32);
  Label(tag->object(), "Label", "AD", Center(0, 0, 100, 52), 36, kInk);
  engine::Image* pill = Panel(root, "AdCountdownPill", Anchored({0.5f, 1.0f}, 0, -34, 480, 88), Hex(0x000000, 0.45f), 44);
  o.countdownGroup = pill->object();
  o.countdown = Label(pill->object(), "AdCountdown", "", Center(0, 0, 450, 64), 44, kWhite);
  engine::Button* close = IconButton(root, "AdClose", "close", Anchored({1.0f, 1.0f}, -30, -26, 124, 124), Hex(0x2B2D42));
  o.closeButton = close->object();
  root->SetActive(false);
}

// Rounds up, so 4.2 seconds left reads "5". The small allowance keeps a rounding error from adding
// a second: 5.0000001 still reads "5".
std::string Seconds(double left) { return std::to_string(int(std::ceil(left - 1e-6))); }

}  // namespace

AdOverlay* BuildAdOverlay(engine::Scene& scene) {
  engine::Object* canvas = scene.CreateObject("AdCanvas");
  canvas->SetActive(false);  // the presenter wakes with its widgets in place
  canvas->AddComponent<engine::Canvas>()->sortingOrder = kAdSortingOrder;
  AdOverlay* o = canvas->AddComponent<AdOverlay>();
  BuildBanner(canvas, *o);
  BuildFullScreen(canvas, *o);
  // Awake runs now and reads closeButton and cta. Had the canvas been awake from the start, both
  // would have been empty then and the buttons would have no listeners.
  canvas->SetActive(true);
  return o;
}

void AdOverlay::Awake() {
  AdPresenter::Use(this);
  // The listeners hold a Ref and test it, so a press that comes after the overlay is gone does
  // nothing.
  engine::Ref<AdOverlay> self(this);
  if (engine::Object* close = closeButton.get())
    close->GetComponent<engine::Button>()->AddListener([self] {
      if (self) self->Close();
    });
  if (engine::Image* c = cta.get())
    c->object()->GetComponent<engine::Button>()->AddListener([self] {
      if (self) self->Click();
    });
}

void AdOverlay::OnDestroy() {
  // Clears the registration just when it is still this overlay's, so a presenter that has since
  // taken over stays in place.
  if (AdPresenter::Current() == this) AdPresenter::Use(nullptr);
  // An ad on screen when the scene goes is over, without its reward if it was not earned.
  if (showing_) {
    showing_ = false;
    FullScreenAdEvents events = std::move(events_);
    if (events.closed) events.closed();
  }
}

bool AdOverlay::ShowFullScreen(const FullScreenAd& ad, FullScreenAdEvents events) {
  // One full-screen ad at a time. On false nothing has changed and none of the passed events is
  // called.
  if (showing_ || !fullScreen) return false;
  ad_ = ad;
  events_ = std::move(events);
  showing_ = true;
  const glm::vec4 color = Hex(ad.creative.colorRgb);
  card->color = color;
  art->sprite = ad.creative.icon;
  title->text = ad.creative.title;
  text->text = ad.creative.text;
  ctaLabel->text = ad.creative.callToAction;
  ctaLabel->color = color;
  const bool rewarded = ad.format == FullScreenAd::Format::Rewarded;
  // progress is the filling part of the gauge, so its parent is switched to hide the whole gauge
  // for an interstitial.
  progress->object()->parent()->SetActive(rewarded);
  progress->fillAmount = 0.0f;
  fullScreen->SetActive(true);
  // Reported before Watch starts, so displayed comes before rewarded even when the reward time is
  // zero.
  if (events_.displayed) events_.displayed();
  watch_ = StartCoroutine(Watch());
  return true;
}

// Runs once a frame until the reward is paid or the close time has passed, then ends while the ad
// stays up; showing_ remains true until Close. The time is kept in watched_ because Close checks
// it too.
engine::Routine AdOverlay::Watch() {
  watched_ = 0;
  const bool rewarded = ad_.format == FullScreenAd::Format::Rewarded;
  bool paid = false;
  int shown = -1;  // the whole seconds on the countdown, so its text changes once a second
  for (;;) {
    if (rewarded) {
      const double left = double(ad_.rewardAfterSeconds) - watched_;
      // After 1.2 of 5 seconds the gauge stands at 0.24 and the text says 4. A reward time of zero
      // gives a full gauge without a division, and the reward is paid on the first pass.
      progress->fillAmount = ad_.rewardAfterSeconds > 0 ? float(std::min(1.0, watched_ / ad_.rewardAfterSeconds)) : 1.0f;
      closeButton->SetActive(true);
      if (left > 0) {
        const int s = int(std::ceil(left - 1e-6));
        if (s != shown) countdown->text = "Reward in " + Seconds(left);
        shown = s;
      } else if (!paid) {
        paid = true;
        countdown->text = "Reward earned!";
        if (events_.rewarded) events_.rewarded();
      }
      countdownGroup->SetActive(true);
    } else {
      const double left = double(ad_.closeAfterSeconds) - watched_;
      // The close button and the countdown swap places at the same moment, so one of the two is
      // visible at a time.
      closeButton->SetActive(left <= 0);
      countdownGroup->SetActive(left > 0);
      const int s = int(std::ceil(left - 1e-6));
      if (left > 0 && s != shown) countdown->text = "Close in " + Seconds(left);
      shown = s;
      if (left <= 0) co_return;  // nothing changes any more until the viewer closes it
    }
    if (paid) co_return;
    co_await engine::NextFrame();
    // Unscaled time keeps the countdown running when the game's time scale is zero.
    watched_ += double(engine::Time::unscaledDeltaTime());
  }
}

void AdOverlay::Close() {
  if (!showing_) return;
  // An interstitial ignores a close that comes too early, whatever the button's state. A rewarded
  // ad may be closed early, and its reward is then never reported, because Watch is stopped.
  if (ad_.format == FullScreenAd::Format::Interstitial && watched_ < ad_.closeAfterSeconds) return;
  showing_ = false;
  if (watch_.Running()) StopCoroutine(watch_);
  fullScreen->SetActive(false);
  // The events are moved out and the state is cleared before closed is called, so its handler can
  // show the next ad at once without that ad's events being wiped here.
  FullScreenAdEvents events = std::move(events_);
  events_ = {};
  if (events.closed) events.closed();
}

void AdOverlay::Click() {
  // Reports the click and leaves the ad open, so several clicks on one ad are reported separately.
  if (showing_ && events_.clicked) events_.clicked();
}

void AdOverlay::ShowBanner(const BannerAd& b) {
  if (!banner) return;
  // The creative's colour goes to the artwork's backing and the button, while the strip has its
  // own colour with opacity. A second call replaces the contents in place.
  const glm::vec4 color = Hex(b.creative.colorRgb);
  bannerBack->color = Rgba(b.backgroundRgba);
  bannerArtBack->color = color;
  bannerArt->sprite = b.creative.icon;
  bannerTitle->text = b.creative.title;
  bannerText->text = b.creative.text;
  bannerCta->color = color;
  bannerCtaLabel->text = b.creative.callToAction;
  banner->SetActive(true);
}

void AdOverlay::HideBanner() {
  if (banner) banner->SetActive(false);
}
