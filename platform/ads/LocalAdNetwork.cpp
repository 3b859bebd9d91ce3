/*
 * Moves the banner, interstitial and rewarded units through load states under mutex_ and hands
 * delayed work and notifications to a worker. A full-screen unit goes from Empty through Loading,
 * Ready and Showing back to Empty, while the banner stays Ready and is refreshed by a timer. Jobs
 * carry the generation they were started for and give up when the unit has moved on. Raise posts a
 * notification and Deliver walks the listeners under a second mutex. Notifications are raised
 * after mutex_ is released, so a listener can call back into the network.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <optional>
#include <utility>

#include "engine/Log.h"
#include "platform/ads/HouseAds.h"
#include "platform/worker/Worker.h"
#include "services/ads/RuntimeHelper.h"

namespace {
const char* StateName(bool ready, bool loading, bool showing) {
  return showing ? "showing" : ready ? "loaded" : loading ? "loading" : "empty";
}
}  // namespace

// The constructor is private, so make_shared cannot reach it. Shared ownership is required: Show
// and ApplyBannerLater take weak_from_this, which would be empty for an object no shared_ptr owns.
std::shared_ptr<LocalAdNetwork> LocalAdNetwork::Create(Options options) {
  return std::shared_ptr<LocalAdNetwork>(new LocalAdNetwork(std::move(options)));
}

// Members initialise in declaration order, so options_ is filled before fill_ and worker_ read
// from it.
LocalAdNetwork::LocalAdNetwork(Options options)
    : options_(std::move(options)), fill_(options_.fill), worker_(std::make_unique<Worker>("ads", options_.lockstep)) {
  banner_.id = options_.bannerUnit;
  interstitial_.id = options_.interstitialUnit;
  rewarded_.id = options_.rewardedUnit;
}

// Posted jobs capture a bare this, so the worker has to stop while the members they use still
// exist.
LocalAdNetwork::~LocalAdNetwork() { worker_->Stop(false); }

LocalAdNetwork::Unit& LocalAdNetwork::UnitOf(Format f) {
  return f == Format::Banner ? banner_ : f == Format::Interstitial ? interstitial_ : rewarded_;
}

// The id must belong to the format asked for: the rewarded unit's id looked up as an interstitial
// gives null. Callers hold mutex_ for as long as they use the pointer.
LocalAdNetwork::Unit* LocalAdNetwork::Find(Format f, const std::string& id) {
  Unit& u = UnitOf(f);
  return u.id == id ? &u : nullptr;
}

// ---- notifications --------------------------------------------------------------------------

void LocalAdNetwork::Raise(Kind kind, const std::string& unit, const std::string& info, double delay) {
  // The job owns a copy of the strings, as the caller's references may be gone by the time it
  // runs.
  worker_->Post([this, n = MediationNotification{kind, unit, info}] { Deliver(n); }, delay);
}

void LocalAdNetwork::Deliver(const MediationNotification& n) {
  std::lock_guard<std::recursive_mutex> lock(listenersMutex_);
  // A listener that unsubscribes (itself or another) while we walk must not break the walk.
  for (auto it = listeners_.begin(); it != listeners_.end();) {
    const ListenerId id = it->first;
    // The copy keeps the callable alive if the listener erases its own map entry during the call.
    Listener copy = it->second;
    copy(n);
    // Searching by id works even when the current entry is gone. With ids 1, 2 and 3, if listener
    // 1 removes itself and 2, the walk goes on at 3. A listener added during the walk has a higher
    // id and is reached in the same delivery.
    it = listeners_.upper_bound(id);
  }
}

IMediationSdk::ListenerId LocalAdNetwork::Subscribe(Listener listener) {
  std::lock_guard<std::recursive_mutex> lock(listenersMutex_);
  // Ids start at 1 and are not reused, so an old id cannot remove a newer listener.
  listeners_[++lastListener_] = std::move(listener);
  return lastListener_;
}

void LocalAdNetwork::Unsubscribe(ListenerId id) {
  std::lock_guard<std::recursive_mutex> lock(listenersMutex_);
  listeners_.erase(id);
}

// ---- start-up -------------------------------------------------------------------------------

void LocalAdNetwork::SetSdkKey(const std::string& sdkKey) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A wrong key is stored all the same; it is compared when a load finishes, so a key corrected
    // before then still lets that load fill.
    sdkKey_ = sdkKey;
  }
  if (sdkKey != options_.sdkKey)
    engine::Log::Warning("local ads: the SDK key \"" + sdkKey + "\" is not this network's; no ad will fill");
}

// With the default loadSeconds of 0.6 this arrives after 0.1 seconds. Loads do not check for it.
void LocalAdNetwork::InitializeSdk() { Raise(Kind::Initialized, "", "", options_.loadSeconds / 6.0); }

// ---- loading --------------------------------------------------------------------------------

void LocalAdNetwork::LoadInterstitial(const std::string& id) { Load(Format::Interstitial, id); }
void LocalAdNetwork::LoadRewardedAd(const std::string& id) { Load(Format::Rewarded, id); }

void LocalAdNetwork::Load(Format f, const std::string& id) {
  // Zero stands for "no such unit": a real load increments the counter first, so its generation is
  // at least 1.
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Unit* u = Find(f, id);
    if (u) {
      // A repeated load returns without a notification of its own.
      if (u->state != State::Empty) return;  // loading, loaded or on screen already
      u->state = State::Loading;
      generation = ++u->generation;
    }
  }
  // An unknown unit is reported through the listeners like any failed load, without waiting
  // loadSeconds.
  if (generation == 0) {
    Raise(f == Format::Interstitial ? Kind::InterstitialLoadFailed : Kind::RewardedLoadFailed, id,
          "unknown ad unit \"" + id + "\"");
    return;
  }
  worker_->Post([this, f, generation] { FinishLoad(f, generation); }, options_.loadSeconds);
}

// Decides the result of a load when its time is up, so the fill switch and key that count are
// those of this moment, not of the request.
void LocalAdNetwork::FinishLoad(Format f, uint64_t generation) {
  std::string unit, why;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Unit& u = UnitOf(f);
    // For example, a banner load started as generation 1 finds 2 here after DestroyBanner and
    // leaves the unit alone.
    if (u.state != State::Loading || u.generation != generation) return;  // dropped meanwhile
    unit = u.id;
    if (!fill_) {
      why = "no fill";
    } else if (sdkKey_ != options_.sdkKey) {
      why = "invalid SDK key";
    } else {
      const std::vector<HouseAd>& ads = HouseAds();
      // The counter is shared by all formats and moves on successful fills, not failed ones. With
      // four creatives, counts 3 and 4 pick entries 3 and 0.
      u.creative = ads[nextCreative_++ % ads.size()];
    }
    // An empty reason means success, so each failing branch above must set one.
    u.state = why.empty() ? State::Ready : State::Empty;
  }
  // The refresh timer is started even after a failed fill, so a later refresh can still bring the
  // banner up.
  if (f == Format::Banner) {
    // Banners carry no notifications: the strip is redrawn, and refreshed with the next ad.
    worker_->Post([this, generation] { RefreshBanner(generation); }, kBannerRefreshSeconds);
    ApplyBannerLater();
    return;
  }
  const bool inter = f == Format::Interstitial;
  if (why.empty())
    Raise(inter ? Kind::InterstitialLoaded : Kind::RewardedLoaded, unit);
  else
    Raise(inter ? Kind::InterstitialLoadFailed : Kind::RewardedLoadFailed, unit, why);
}

bool LocalAdNetwork::IsInterstitialReady(const std::string& id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Unit* u = Find(Format::Interstitial, id);
  // An unknown id reads as not ready, as does an ad that is loading or already showing.
  return u && u->state == State::Ready;
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Unit* u = Find(Format::Rewarded, id);
  return u && u->state == State::Ready;
}

// ---- showing --------------------------------------------------------------------------------

void LocalAdNetwork::ShowInterstitial(const std::string& id) { Show(Format::Interstitial, id); }
void LocalAdNetwork::ShowRewardedAd(const std::string& id) { Show(Format::Rewarded, id); }

// Claims the loaded ad under the lock, then ends the show by script or hands it to the presenter.
// Either way the ad is used up, and another show needs a new load.
void LocalAdNetwork::Show(Format f, const std::string& id) {
  const bool inter = f == Format::Interstitial;
  const Kind displayed = inter ? Kind::InterstitialDisplayed : Kind::RewardedDisplayed;
  const Kind failed = inter ? Kind::InterstitialDisplayFailed : Kind::RewardedDisplayFailed;
  uint64_t generation = 0;
  HouseAd creative;
  std::optional<NextShow> scripted;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Unit* u = Find(f, id);
    // The test and the change to Showing share one lock, so two calls cannot both show the same
    // ad.
    if (u && u->state == State::Ready) {
      u->state = State::Showing;
      generation = ++u->generation;
      creative = u->creative;
      // An outcome is taken from the script when an ad was really loaded; a refused show leaves
      // the queue as it was.
      if (!script_.empty()) {
        scripted = script_.front();
        script_.pop_front();
      }
    }
  }
  if (generation == 0) {
    Raise(failed, id, "no ad is loaded for \"" + id + "\"");
    return;
  }

  // A scripted outcome takes precedence even when a presenter is available.
  if (scripted || !options_.onScreen) {
    const NextShow outcome = scripted.value_or(NextShow::Complete);
    // EndShow raises the failure, so neither Displayed nor a reward is sent for this show.
    if (outcome == NextShow::Fail) {
      EndShow(f, generation, true, "the ad failed to display (scripted)");
      return;
    }
    Raise(displayed, id);
    if (!inter && outcome == NextShow::Complete) Raise(Kind::RewardedReceivedReward, id);
    // Ending in a posted job keeps the unit Showing for now and puts Hidden behind the Displayed
    // and reward notifications posted above.
    worker_->Post([this, f, generation] { EndShow(f, generation, false, ""); });
    return;
  }

  IAdPresenter* presenter = AdPresenter::Current();
  FullScreenAd ad;
  ad.format = inter ? FullScreenAd::Format::Interstitial : FullScreenAd::Format::Rewarded;
  ad.unit = id;
  ad.creative = creative;
  ad.closeAfterSeconds = inter ? kInterstitialCloseSeconds : 0.0f;
  ad.rewardAfterSeconds = inter ? 0.0f : kRewardSeconds;

  // The presenter reports on the main thread; the notifications still come from our thread.
  std::weak_ptr<LocalAdNetwork> weak = weak_from_this();
  // Shared through a pointer so that copies of the callback see the same flag and the reward is
  // raised once per show.
  auto rewarded = std::make_shared<bool>(false);
  FullScreenAdEvents events;
  // The weak pointer lets the presenter keep these callbacks after the network is gone; they then
  // do nothing.
  events.displayed = [weak, displayed, id] {
    if (auto self = weak.lock()) self->Raise(displayed, id);
  };
  events.clicked = [weak, inter, id] {
    if (auto self = weak.lock()) self->Raise(inter ? Kind::InterstitialClicked : Kind::RewardedClicked, id);
  };
  if (!inter)
    events.rewarded = [weak, id, rewarded] {
      if (*rewarded) return;
      *rewarded = true;
      if (auto self = weak.lock()) self->Raise(Kind::RewardedReceivedReward, id);
    };
  // The generation ties the close to this show, so a late or repeated report cannot end a later
  // one.
  events.closed = [weak, f, generation] {
    if (auto self = weak.lock()) self->EndShow(f, generation, false, "");
  };
  // A refusal still has to go through EndShow, or the unit would stay Showing and block further
  // loads.
  if (!presenter || !presenter->ShowFullScreen(ad, std::move(events)))
    EndShow(f, generation, true, presenter ? "another ad is on screen" : "there is no screen to show the ad on");
}

void LocalAdNetwork::EndShow(Format f, uint64_t generation, bool displayFailed, const std::string& why) {
  std::string unit;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Unit& u = UnitOf(f);
    // Only the show that is on screen ends, and only once.
    if (u.state != State::Showing || u.generation != generation) return;
    // Nothing reloads the unit here; the game has to ask for the next ad.
    u.state = State::Empty;
    unit = u.id;
  }
  const bool inter = f == Format::Interstitial;
  if (displayFailed)
    Raise(inter ? Kind::InterstitialDisplayFailed : Kind::RewardedDisplayFailed, unit, why);
  else
    Raise(inter ? Kind::InterstitialHidden : Kind::RewardedHidden, unit);
}

// ---- banner ---------------------------------------------------------------------------------

void LocalAdNetwork::CreateBottomCenterBanner(const std::string& id) {
  // Holds one of three outcomes: UINT64_MAX for an unknown unit, 0 when the banner is already
  // loading or ready, and otherwise the generation of the load to start.
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Find(Format::Banner, id)) {
      generation = UINT64_MAX;
    } else {
      // Creating does not make the banner visible; that flag belongs to ShowBanner and HideBanner.
      bannerCreated_ = true;
      if (banner_.state == State::Empty) {
        banner_.state = State::Loading;
        generation = ++banner_.generation;
      }
    }
  }
  if (generation == UINT64_MAX) {
    engine::Log::Warning("local ads: no banner unit \"" + id + "\"; no banner is shown");
    return;
  }
  if (generation) worker_->Post([this, generation] { FinishLoad(Format::Banner, generation); }, options_.loadSeconds);
  // Shows at once a banner that is already loaded and visible; one still loading is applied again
  // from FinishLoad.
  ApplyBanner();
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& id, uint32_t rgba) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Find(Format::Banner, id)) return;
    bannerColor_ = rgba;
  }
  ApplyBanner();
}

void LocalAdNetwork::ShowBanner(const std::string& id) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Find(Format::Banner, id)) return;
    // Only the wish is recorded, so calling this before the load finishes still shows the banner
    // once it is ready.
    bannerVisible_ = true;
  }
  ApplyBanner();
}

void LocalAdNetwork::HideBanner(const std::string& id) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Find(Format::Banner, id)) return;
    bannerVisible_ = false;
  }
  ApplyBanner();
}

void LocalAdNetwork::DestroyBanner(const std::string& id) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Find(Format::Banner, id)) return;
    // Both flags are cleared, so a banner created again stays hidden until ShowBanner. The
    // background colour is kept.
    bannerCreated_ = bannerVisible_ = false;
    banner_.state = State::Empty;
    ++banner_.generation;  // a load or refresh under way is dropped
  }
  ApplyBanner();
}

void LocalAdNetwork::RefreshBanner(uint64_t generation) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Destroying the banner or starting a new load ends this chain of refreshes, so two chains do
    // not run side by side.
    if (!bannerCreated_ || banner_.generation != generation) return;
    if (fill_ && sdkKey_ == options_.sdkKey) {
      const std::vector<HouseAd>& ads = HouseAds();
      banner_.creative = ads[nextCreative_++ % ads.size()];
      banner_.state = State::Ready;
    } else {
      // An empty banner hides the strip, but the chain goes on and tries again at the next
      // refresh.
      banner_.state = State::Empty;
    }
  }
  // Posted with the same generation, as a refresh replaces the creative without starting a new
  // load.
  worker_->Post([this, generation] { RefreshBanner(generation); }, kBannerRefreshSeconds);
  ApplyBannerLater();
}

void LocalAdNetwork::ApplyBanner() {
  if (!options_.onScreen) return;
  IAdPresenter* presenter = AdPresenter::Current();
  if (!presenter) return;
  // The state is copied under the lock and the presenter called after it is released: mutex_ is
  // not recursive, so a presenter calling back in would deadlock.
  BannerAd banner;
  bool show = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // All three must hold; a visible banner whose fill was lost is hidden, and returns when it is
    // Ready again.
    show = bannerCreated_ && bannerVisible_ && banner_.state == State::Ready;
    banner.unit = banner_.id;
    banner.creative = banner_.creative;
    banner.backgroundRgba = bannerColor_;
  }
  if (show)
    presenter->ShowBanner(banner);
  else
    presenter->HideBanner();
}

void LocalAdNetwork::ApplyBannerLater() {
  // From our thread: the strip is the game's UI, so it is redrawn on the main thread.
  if (!options_.onScreen || !RuntimeHelper::Exists()) return;
  // The main thread may run this after the network has been destroyed, so the job must not hold a
  // bare this.
  std::weak_ptr<LocalAdNetwork> weak = weak_from_this();
  RuntimeHelper::RunOnMainThread([weak] {
    if (auto self = weak.lock()) self->ApplyBanner();
  });
}

// ---- driver controls ------------------------------------------------------------------------

void LocalAdNetwork::SetFill(bool on) {
  uint64_t bannerLoad = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fill_ = on;
    for (Unit* u : {&banner_, &interstitial_, &rewarded_}) {
      if (!on && u->state == State::Ready) {
        u->state = State::Empty;  // the loaded ad expires with the fill
        ++u->generation;
      }
    }
    // The banner has to be restarted here because dropping its ad also ended its refresh chain.
    // Interstitial and rewarded units wait for the game to load them.
    if (on && bannerCreated_ && banner_.state == State::Empty) {
      banner_.state = State::Loading;
      bannerLoad = ++banner_.generation;
    }
  }
  if (bannerLoad)
    worker_->Post([this, bannerLoad] { FinishLoad(Format::Banner, bannerLoad); }, options_.loadSeconds);
  ApplyBanner();
}

void LocalAdNetwork::ScriptNextShow(NextShow outcome) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Outcomes queue up and are used in order, one for each show that finds a loaded ad.
  script_.push_back(outcome);
}

std::string LocalAdNetwork::StateLine() {
  std::lock_guard<std::mutex> lock(mutex_);
  auto name = [](const Unit& u) {
    return StateName(u.state == State::Ready, u.state == State::Loading, u.state == State::Showing);
  };
  // "shown" means ready and wanted visible, not that a presenter drew it. A typical line is
  // "fill=on interstitial=loaded rewarded=empty banner=hidden".
  std::string banner = !bannerCreated_                 ? "none"
                       : banner_.state == State::Ready ? (bannerVisible_ ? "shown" : "hidden")
                                                       : name(banner_);
  return std::string("fill=") + (fill_ ? "on" : "off") + " interstitial=" + name(interstitial_) +
         " rewarded=" + name(rewarded_) + " banner=" + banner;
}

bool LocalAdNetwork::Settle(double maxSeconds) { return worker_->WaitIdle(maxSeconds); }
