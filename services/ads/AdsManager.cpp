/*
 * Creates ad clients on demand, asks them for ads and republishes their results tagged by network.
 * A client is reached through a per-network property that fills its slot, subscribes to its events
 * and then initialises it, so callers get one that is already wired up. The auto-load coroutine
 * and the banner path both go through these properties and share the slots. Results travel the
 * other way: a client raises its event, the handler added in Subscribe forwards it, and the
 * manager raises its own event. Awake registers the manager that Instance finds, and OnDestroy
 * takes its handlers off the clients.
 */
#include "services/ads/AdsManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "services/ads/AdClient.h"
#include "services/ads/BannerAdSize.h"
#include "services/ads/MAXClient.h"
#include "services/ads/NoOpClient.h"
#include "services/ads/PlaceholderClients.h"
#include "services/ads/RuntimeHelper.h"

namespace {

// A function-local static is built on first use, so it is ready however early Instance or
// HasInstance is called.
engine::Ref<AdsManager>& Registered() {
  static engine::Ref<AdsManager> r;
  return r;
}

std::string Value(AdNetwork n) { return std::to_string(static_cast<int32_t>(n)); }

}  // namespace

// Needs a current scene only when nothing is registered yet. Callers must handle null.
AdsManager* AdsManager::Instance() {
  if (AdsManager* m = Registered().get()) return m;
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) {
    engine::Log::Error("AdsManager: no scene to run in");
    return nullptr;
  }
  engine::Object* o = scene->CreateObject(kObjectName);
  o->dontDestroyOnLoad = true;
  return o->AddComponent<AdsManager>();
}

// Only looks, so unlike Instance it creates no object. Use it where asking must not bring a
// manager into being.
bool AdsManager::HasInstance() { return bool(Registered()); }

// The first manager to wake keeps the registration. A later one destroys its whole object, not
// just the component, and leaves the registered one untouched.
void AdsManager::Awake() {
  if (Registered() && Registered().get() != this) {
    scene()->Destroy(object());
    return;
  }
  Registered() = this;
  object()->dontDestroyOnLoad = true;
}

void AdsManager::Start() {
  if (mAutoInit) Init();
}

void AdsManager::OnDestroy() {
  // Shared clients outlive the manager: leave none of its handlers behind on them.
  for (const Subscription& s : mSubscriptions) {
    // A client that is already gone took its event lists with it, so an expired weak pointer needs
    // no removal.
    if (std::shared_ptr<AdClient> c = s.client.lock()) {
      c->InterstitialAdCompleted().Remove(s.interstitialCompleted);
      c->RewardedAdSkipped().Remove(s.rewardedSkipped);
      c->RewardedAdCompleted().Remove(s.rewardedCompleted);
    }
  }
  mSubscriptions.clear();
}

void AdsManager::Init() {
  // Through the property, so a client the banner request already made is not made again.
  MAXClient();
  RuntimeHelper::Instance();
  // The running check lets Init be called again without starting a second load loop beside the
  // first. The zero delay puts the first pass on the next frame.
  if (!mAutoLoad.Running()) mAutoLoad = StartCoroutine(AutoLoad(0.0f, kAutoLoadInterval));
}

// ---- clients --------------------------------------------------------------------------------

AdClient* AdsManager::GetAdClient(AdNetwork network) {
  // Before "::" name lookup skips functions, so AdMobClient here means the class and not this
  // manager's method of the same name. The shared_ptr returned by CreateClient is dropped at once,
  // so the raw pointer holds only while another owner keeps the client.
  switch (network) {
    case AdNetwork::None: return NoOpClient::CreateClient().get();
    case AdNetwork::AdMob: return AdMobClient::CreateClient().get();
    case AdNetwork::AudienceNetwork: return AudienceNetworkClient::CreateClient().get();
    case AdNetwork::TapJoy: return TapjoyClient::CreateClient().get();
    case AdNetwork::UnityAds: return UnityAdsClient::CreateClient().get();
    case AdNetwork::IronSource: return IronSourceClient::CreateClient().get();
    case AdNetwork::MAX: return MAXClient::CreateClient().get();
  }
  engine::Log::Error("No client implemented for the network: " + Value(network));
  return nullptr;
}

// Differs from GetAdClient in handing over ownership and in subscribing the manager. An unknown
// value yields null without a log line, as GetWorkableAdClient reports it.
std::shared_ptr<AdClient> AdsManager::CreateAdClient(AdNetwork network) {
  std::shared_ptr<AdClient> client;
  switch (network) {
    case AdNetwork::None: client = NoOpClient::CreateClient(); break;
    case AdNetwork::AdMob: client = AdMobClient::CreateClient(); break;
    case AdNetwork::AudienceNetwork: client = AudienceNetworkClient::CreateClient(); break;
    case AdNetwork::TapJoy: client = TapjoyClient::CreateClient(); break;
    case AdNetwork::UnityAds: client = UnityAdsClient::CreateClient(); break;
    case AdNetwork::IronSource: client = IronSourceClient::CreateClient(); break;
    case AdNetwork::MAX: client = MAXClient::CreateClient(); break;
  }
  if (client && client->Network() != AdNetwork::None) Subscribe(client);
  return client;
}

// Adds one set of handlers per client and keeps their ids for OnDestroy. Without the duplicate
// check, a client passed in twice would raise every result twice.
void AdsManager::Subscribe(const std::shared_ptr<AdClient>& client) {
  for (const Subscription& s : mSubscriptions)
    if (s.client.lock() == client) return;
  // The handlers capture a Ref instead of a bare this and test it on each call, so they do nothing
  // once it yields null.
  engine::Ref<AdsManager> self(this);
  Subscription s;
  s.client = client;
  s.interstitialCompleted = client->InterstitialAdCompleted().Add([self](IAdClient* c) {
    if (AdsManager* m = self.get()) m->OnInternalInterstitialAdCompleted(c);
  });
  s.rewardedSkipped = client->RewardedAdSkipped().Add([self](IAdClient* c) {
    if (AdsManager* m = self.get()) m->OnInternalRewardedAdSkipped(c);
  });
  s.rewardedCompleted = client->RewardedAdCompleted().Add([self](IAdClient* c) {
    if (AdsManager* m = self.get()) m->OnInternalRewardedAdCompleted(c);
  });
  mSubscriptions.push_back(s);
}

AdClient* AdsManager::Property(std::shared_ptr<AdClient>& slot, AdNetwork network,
                               const AdSettings& settings) {
  // The slot decides whether there is work to do: Init runs only on the call that fills it, and
  // later calls return the same client. CreateAdClient subscribes before Init runs, so a result
  // raised during Init already has a listener.
  if (!slot) {
    slot = CreateAdClient(network);
    if (slot) slot->Init(settings);
  }
  return slot.get();
}

AdClient* AdsManager::AdMobClient() {
  return Property(m_AdMobClient, AdNetwork::AdMob, m_AdMobSettings);
}
AdClient* AdsManager::AudienceNetworkClient() {
  return Property(m_AudienceNetworkClient, AdNetwork::AudienceNetwork, m_AudienceNetworkSettings);
}
AdClient* AdsManager::TapjoyClient() {
  return Property(m_TapjoyClient, AdNetwork::TapJoy, m_TapJoySettings);
}
AdClient* AdsManager::UnityAdsClient() {
  return Property(m_UnityAdsClient, AdNetwork::UnityAds, m_UnityAdSettings);
}
AdClient* AdsManager::IronSourceClient() {
  return Property(m_IronSourceClient, AdNetwork::IronSource, m_IronSourceSettings);
}
::MAXClient* AdsManager::MAXClient() {
  // The leading "::" is needed because the method MAXClient hides the class name inside
  // AdsManager. The downcast holds because this slot is filled only from MAXClient::CreateClient.
  return static_cast<::MAXClient*>(Property(m_MAXClient, AdNetwork::MAX, m_MAXSettings));
}

// Goes through the properties, so asking for a network may create, subscribe to and initialise its
// client as a side effect. None bypasses them and has no slot.
AdClient* AdsManager::GetWorkableAdClient(AdNetwork network) {
  switch (network) {
    case AdNetwork::None: return NoOpClient::CreateClient().get();
    case AdNetwork::AdMob: return AdMobClient();
    case AdNetwork::AudienceNetwork: return AudienceNetworkClient();
    case AdNetwork::TapJoy: return TapjoyClient();
    case AdNetwork::UnityAds: return UnityAdsClient();
    case AdNetwork::IronSource: return IronSourceClient();
    case AdNetwork::MAX: return MAXClient();
  }
  engine::Log::Error("No client found for the network: " + Value(network));
  return nullptr;
}

AdClient* AdsManager::DefaultBannerAdClient() {
  // The choice is cached, so changing the platform or the default networks after the first call
  // has no effect.
  if (!m_BannerAdClient) {
    AdClient* c = nullptr;
    switch (mRuntimePlatform) {
      case AdRuntimePlatform::Android:
        c = GetWorkableAdClient(ToAdNetwork(m_AndroidDefaultBannerAdNetwork));
        break;
      case AdRuntimePlatform::IPhone:
        c = GetWorkableAdClient(ToAdNetwork(m_IOSDefaultBannerAdNetwork));
        break;
      case AdRuntimePlatform::Other: break;
    }
    // Covers both the Other platform and a network value that GetWorkableAdClient rejects, so the
    // result can be used without a null check.
    if (!c) c = NoOpClient::CreateClient().get();
    m_BannerAdClient = c->shared_from_this();
  }
  return m_BannerAdClient.get();
}

// Tests the SDK on the shared client first, so a network whose SDK is absent is neither subscribed
// to nor initialised. The loop relies on MAX being the highest value; a number without a network
// is logged and left out.
AdsManager::ClientList AdsManager::GetAvailableClients() {
  ClientList out;
  for (int32_t v = 0; v <= static_cast<int32_t>(AdNetwork::MAX); ++v) {
    const AdNetwork n = static_cast<AdNetwork>(v);
    AdClient* shared = GetAdClient(n);
    if (shared && shared->IsSdkAvail())
      if (AdClient* c = GetWorkableAdClient(n)) out.push_back(c->shared_from_this());
  }
  return out;
}

// ---- requests -------------------------------------------------------------------------------

void AdsManager::ShowBannerAd(BannerAdPosition position) {
  // No null check is needed, as DefaultBannerAdClient falls back to NoOpClient.
  DefaultBannerAdClient()->ShowBannerAd(position, &BannerAdSize::SmartBanner);
}

void AdsManager::ShowRewardedAd(const std::string& placement, IAdClient* client) {
  if (!client) {
    engine::Log::Error("AdsManager: no client to show the rewarded ad " + placement);
    return;
  }
  client->ShowRewardedAd(placement);
}

void AdsManager::ShowInterstitialAd(const std::string& placement, IAdClient* client) {
  if (!client) {
    engine::Log::Error("AdsManager: no client to show the interstitial ad " + placement);
    return;
  }
  client->ShowInterstitialAd(placement);
}

// A null client counts as not ready, so callers can pass on a failed lookup unchecked.
bool AdsManager::IsRewardedAdReady(IAdClient* client) {
  return client && client->IsRewardedAdReady();
}

bool AdsManager::IsInterstitialAdReady(IAdClient* client) {
  return client && client->IsInterstitialAdReady();
}

void AdsManager::LoadRewardedAd(IAdClient* client) {
  if (client) client->LoadRewardedAd();
}

void AdsManager::LoadInterstitialAd(IAdClient* client) {
  if (client) client->LoadInterstitialAd();
}

// Asks only clients that can serve the type and have no ad waiting, so repeated passes do not
// request an ad that is already there.
void AdsManager::LoadAll(const ClientList& interstitials, const ClientList& rewarded) {
  for (const auto& c : interstitials)
    if (c->IsValid(AdType::Interstitial) && !c->IsInterstitialAdReady()) c->LoadInterstitialAd();
  for (const auto& c : rewarded)
    if (c->IsValid(AdType::Rewarded) && !c->IsRewardedAdReady()) c->LoadRewardedAd();
}

void AdsManager::ForceLoadAllAds() {
  // Building the second list is cheap on clients, as the slots are filled by then.
  LoadAll(GetAvailableClients(), GetAvailableClients());
}

// With Init's values of 0 and 20, the first pass runs on the next frame and the others follow 20 s
// apart. The coroutine ends only when it is stopped from outside.
engine::Routine AdsManager::AutoLoad(float delay, float interval) {
  if (delay > 0)
    co_await engine::WaitSeconds(delay);
  else
    co_await engine::NextFrame();
  // Built once, after the delay, and reused by each pass. An SDK that turns up later is therefore
  // missed here, while ForceLoadAllAds would pick it up. The lists own their clients for as long
  // as the coroutine lives.
  const ClientList interstitials = GetAvailableClients();
  const ClientList rewarded = GetAvailableClients();
  for (;;) {
    LoadAll(interstitials, rewarded);
    co_await engine::WaitSeconds(interval);
  }
}

// ---- results --------------------------------------------------------------------------------

void AdsManager::OnInternalInterstitialAdCompleted(IAdClient* client) {
  // The client pointer stops here: listeners receive only the network, converted to the
  // enumeration of the ad type.
  onInterstitialAdCompleted.Raise(FromAdNetwork<InterstitialAdNetwork>(client->Network()));
}

void AdsManager::OnInternalRewardedAdSkipped(IAdClient* client) {
  onRewardedAdSkipped.Raise(FromAdNetwork<RewardedAdNetwork>(client->Network()));
}

void AdsManager::OnInternalRewardedAdCompleted(IAdClient* client) {
  onRewardedAdCompleted.Raise(FromAdNetwork<RewardedAdNetwork>(client->Network()));
}
