#pragma once
// The local ad network: a mediation SDK for platforms that have none, serving the game's own
// house ads. It keeps one ad per unit (the banner, interstitial and rewarded units of its
// settings): a load takes a short real time and fills unless fill is off; a show hands the ad
// to the scene's presenter (AdPresenter), which draws it and reports what the viewer did.
// Every notification is raised on the network's own thread (the page's timers on the web), so
// the game's hand-over to its main thread is the one a real SDK needs.
//
// The rules of the ads: a rewarded ad pays its reward after kRewardSeconds watched and may be
// closed at any time (before the reward it pays nothing); an interstitial may be closed after
// kInterstitialCloseSeconds. Without a presenter on screen (the headless driver) a show ends
// as scripted through IAdNetworkControls, by default watched to the end.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "services/ads/AdNetworkControls.h"
#include "services/ads/AdPresenter.h"
#include "services/ads/IMediationSdk.h"

class Worker;

class LocalAdNetwork : public IMediationSdk,
                       public IAdNetworkControls,
                       public std::enable_shared_from_this<LocalAdNetwork> {
 public:
  static constexpr float kRewardSeconds = 5.0f;
  static constexpr float kInterstitialCloseSeconds = 2.0f;
  static constexpr double kBannerRefreshSeconds = 30.0;

  struct Options {
    std::string sdkKey;
    std::string bannerUnit, interstitialUnit, rewardedUnit;
    bool fill = true;
    double loadSeconds = 0.6;  // real time a load takes; initialising takes a sixth of it
    bool onScreen = true;      // false: shows are never drawn, they end as scripted
    bool lockstep = false;     // each call returns once what it set off now was delivered
  };

  static std::shared_ptr<LocalAdNetwork> Create(Options options);
  ~LocalAdNetwork() override;

  // IMediationSdk
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) override;
  void ShowInterstitial(const std::string& adUnitId) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) override;
  void ShowRewardedAd(const std::string& adUnitId) override;
  void CreateBottomCenterBanner(const std::string& adUnitId) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, uint32_t rgba) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void DestroyBanner(const std::string& adUnitId) override;
  ListenerId Subscribe(Listener listener) override;
  void Unsubscribe(ListenerId id) override;

  // IAdNetworkControls
  void SetFill(bool on) override;
  void ScriptNextShow(NextShow outcome) override;
  std::string StateLine() override;
  bool Settle(double maxSeconds) override;

 private:
  enum class Format { Banner, Interstitial, Rewarded };
  enum class State { Empty, Loading, Ready, Showing };
  struct Unit {
    std::string id;
    State state = State::Empty;
    uint64_t generation = 0;  // bumped by every change a late job must not undo
    HouseAd creative;
  };
  using Kind = MediationNotification::Kind;

  explicit LocalAdNetwork(Options options);
  Unit& UnitOf(Format f);
  // The unit `id` names for this format, or null (locked).
  Unit* Find(Format f, const std::string& id);
  void Load(Format f, const std::string& id);
  void FinishLoad(Format f, uint64_t generation);
  void Show(Format f, const std::string& id);
  void EndShow(Format f, uint64_t generation, bool displayFailed, const std::string& why);
  void RefreshBanner(uint64_t generation);
  // Main thread: shows or hides the strip as the banner's state says.
  void ApplyBanner();
  void ApplyBannerLater();
  void Raise(Kind kind, const std::string& unit, const std::string& info = "", double delay = 0);
  void Deliver(const MediationNotification& n);

  const Options options_;
  std::mutex mutex_;  // guards everything below up to the listeners
  std::string sdkKey_;
  bool fill_;
  Unit banner_, interstitial_, rewarded_;
  bool bannerCreated_ = false, bannerVisible_ = false;
  uint32_t bannerColor_ = 0xFFFFFFFFu;
  std::size_t nextCreative_ = 0;
  std::deque<NextShow> script_;

  // Held while notifications are delivered, so a listener is never called once Unsubscribe has
  // returned; recursive, as a listener may unsubscribe itself.
  std::recursive_mutex listenersMutex_;
  std::map<ListenerId, Listener> listeners_;
  ListenerId lastListener_ = 0;

  std::unique_ptr<Worker> worker_;  // stopped first in the destructor: no job outlives the rest
};
