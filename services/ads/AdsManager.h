#pragma once
// The ad-network layer: one persistent scene object that owns a client per network, keeps the
// clients loaded (an auto-load pass every 20 s of game time) and turns each client's results
// into network-tagged events. Reached through AdsManager::Instance(); when none is registered
// a new object "Advertising" is made with the component.
//
// Init runs on the object's first frame (mAutoInit): the mediation client is made and
// initialised, the main-thread dispatcher is made, and the auto-load routine starts.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "services/ads/AdEnums.h"
#include "services/ads/AdEvent.h"
#include "services/ads/AdSettings.h"

class AdClient;
class IAdClient;
class MAXClient;

class AdsManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "Advertising";
  static constexpr float kAutoLoadInterval = 20.0f;  // seconds of game time

  // Configured in the scene.
  bool mAutoInit = true;
  BannerAdNetwork m_AndroidDefaultBannerAdNetwork = BannerAdNetwork::None;
  InterstitialAdNetwork m_AndroidDefaultInterstitialAdNetwork = InterstitialAdNetwork::UnityAds;
  RewardedAdNetwork m_AndroidDefaultRewardedAdNetwork = RewardedAdNetwork::UnityAds;
  BannerAdNetwork m_IOSDefaultBannerAdNetwork = BannerAdNetwork::None;
  InterstitialAdNetwork m_IOSDefaultInterstitialAdNetwork = InterstitialAdNetwork::UnityAds;
  RewardedAdNetwork m_IOSDefaultRewardedAdNetwork = RewardedAdNetwork::UnityAds;
  AdSettings m_AdMobSettings, m_UnityAdSettings, m_AudienceNetworkSettings, m_TapJoySettings,
      m_IronSourceSettings;
  MAXSettings m_MAXSettings;
  // Which platform's default banner network applies (the others get none).
  AdRuntimePlatform mRuntimePlatform = AdRuntimePlatform::Android;

  // Raised on the main thread when an ad closes.
  AdEvent<InterstitialAdNetwork> onInterstitialAdCompleted;
  AdEvent<RewardedAdNetwork> onRewardedAdSkipped;    // closed without a reward
  AdEvent<RewardedAdNetwork> onRewardedAdCompleted;  // closed after a reward

  // The registered manager, or a new "Advertising" object's; null without a scene.
  static AdsManager* Instance();
  static bool HasInstance();

  void Init();
  // The default banner client, with the smart size.
  void ShowBannerAd(BannerAdPosition position);
  // `client` may be null (logged, nothing shown).
  void ShowRewardedAd(const std::string& placement, IAdClient* client);
  void ShowInterstitialAd(const std::string& placement, IAdClient* client);
  bool IsRewardedAdReady(IAdClient* client);
  bool IsInterstitialAdReady(IAdClient* client);
  void LoadRewardedAd(IAdClient* client);
  void LoadInterstitialAd(IAdClient* client);
  // One auto-load pass over freshly built lists.
  void ForceLoadAllAds();

  // The network's client, initialised with its settings (NoOpClient for None); null, with the
  // error "No client found for the network: N", for a value outside the enumeration.
  AdClient* GetWorkableAdClient(AdNetwork network);
  // The network's shared client as it is, made on first use but not initialised; null, with
  // "No client implemented for the network: N", for a value outside the enumeration.
  AdClient* GetAdClient(AdNetwork network);

  // One client per network, made, subscribed to and initialised on first use.
  AdClient* AdMobClient();
  AdClient* AudienceNetworkClient();
  AdClient* TapjoyClient();
  AdClient* UnityAdsClient();
  AdClient* IronSourceClient();
  ::MAXClient* MAXClient();
  // Resolved once: the default banner network of the platform, NoOpClient elsewhere.
  AdClient* DefaultBannerAdClient();

  // The workable clients of the interstitial (or rewarded) network values, ascending, whose SDK
  // is present: both enumerations hold the same values, so one list serves both.
  using ClientList = std::vector<std::shared_ptr<AdClient>>;
  ClientList GetAvailableClients();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct Subscription {
    std::weak_ptr<AdClient> client;
    uint64_t interstitialCompleted = 0, rewardedSkipped = 0, rewardedCompleted = 0;
  };

  // The network's shared client, subscribed to once by this manager.
  std::shared_ptr<AdClient> CreateAdClient(AdNetwork network);
  AdClient* Property(std::shared_ptr<AdClient>& slot, AdNetwork network, const AdSettings& s);
  void Subscribe(const std::shared_ptr<AdClient>& client);
  void OnInternalInterstitialAdCompleted(IAdClient* client);
  void OnInternalRewardedAdSkipped(IAdClient* client);
  void OnInternalRewardedAdCompleted(IAdClient* client);
  static void LoadAll(const ClientList& interstitials, const ClientList& rewarded);
  engine::Routine AutoLoad(float delay, float interval);

  std::shared_ptr<AdClient> m_AdMobClient, m_AudienceNetworkClient, m_TapjoyClient,
      m_UnityAdsClient, m_IronSourceClient, m_MAXClient;
  std::shared_ptr<AdClient> m_BannerAdClient;
  std::vector<Subscription> mSubscriptions;
  engine::RoutineHandle mAutoLoad;
};
