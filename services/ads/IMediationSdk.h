#pragma once
// What the ad layer needs of an advertising mediation SDK. The mediation client (MAXClient) is
// its only user; a platform installs one implementation with MediationSdk::Use at start-up.
//
// Threads: every operation is called on the game's main thread and must return at once (no
// network waits: loading and showing go on in the SDK's own time). Notifications may be
// delivered on any thread, at any moment, more than once or late; the client copes with that.
// The readiness queries are called every few frames and must be cheap and thread-safe against
// the SDK's own threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One notification of the SDK. `adUnitId` names the unit it is about (empty for Initialized);
// `info` carries the SDK's error text for the failures, the revenue for RevenuePaid.
struct MediationNotification {
  enum class Kind {
    Initialized,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialDisplayed,
    InterstitialClicked,
    InterstitialHidden,
    InterstitialDisplayFailed,
    RewardedLoaded,
    RewardedLoadFailed,
    RewardedDisplayed,
    RewardedClicked,
    RewardedRevenuePaid,
    RewardedHidden,
    RewardedDisplayFailed,
    RewardedReceivedReward,
  };
  Kind kind = Kind::Initialized;
  std::string adUnitId;
  std::string info;
};

class IMediationSdk {
 public:
  using Listener = std::function<void(const MediationNotification&)>;
  using ListenerId = uint64_t;

  virtual ~IMediationSdk() = default;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Starts initialisation; Initialized is delivered when it is done (possibly before the call
  // returns, possibly on another thread).
  virtual void InitializeSdk() = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
  // Shown with no placement and no custom data.
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  // The banner is always created at the bottom centre of the screen.
  virtual void CreateBottomCenterBanner(const std::string& adUnitId) = 0;
  // 0xRRGGBBAA.
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, uint32_t rgba) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;

  // Every notification goes to every listener, on whatever thread the SDK is on. Once
  // Unsubscribe has returned the listener is not called again (a call already running may
  // finish).
  virtual ListenerId Subscribe(Listener listener) = 0;
  virtual void Unsubscribe(ListenerId id) = 0;
};

// The installed SDK. Installed once by the platform at start-up, on the main thread; absent,
// the mediation client reports its SDK as missing.
class MediationSdk {
 public:
  static void Use(std::shared_ptr<IMediationSdk> sdk);
  static std::shared_ptr<IMediationSdk> Current();
};
