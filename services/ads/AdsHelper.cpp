/*
 * Passes ad requests to AdsManager and turns its events into the caller's callbacks. A rewarded
 * request subscribes to the completed and skipped events, stores the callback and asks for the
 * show; the event that arrives takes the callback, calls it and starts the delayed reload. An
 * interstitial instead places its callbacks directly in the manager's event and starts the reload
 * at once, without waiting for the close. The static calls reach the scene's helper through the
 * reference in Registered.
 */
#include "services/ads/AdsHelper.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "services/ads/AdClient.h"
#include "services/ads/AdsManager.h"
#include "services/ads/MAXClient.h"
#include "services/backend/GameTracking.h"

std::function<void(float)> AdsHelper::StampRewardClock;

namespace {
engine::Ref<AdsHelper>& Registered() {
  static engine::Ref<AdsHelper> r;
  return r;
}
}  // namespace

// A helper found by searching is registered, so the next call skips the search. Null means no
// current scene or no helper in it, and callers have to test for it.
AdsHelper* AdsHelper::Instance() {
  if (AdsHelper* h = Registered().get()) return h;
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return nullptr;
  if (AdsHelper* h = scene->FindObjectOfType<AdsHelper>(true)) {
    Registered() = h;
    return h;
  }
  return nullptr;
}

void AdsHelper::Awake() {
  // The search in Instance may return this very object, hence the second test. A duplicate
  // destroys its own object and returns before it can replace the registered helper.
  if (AdsHelper* other = Instance(); other && other != this) {
    scene()->Destroy(object());
    return;
  }
  Registered() = this;
}

void AdsHelper::OnDestroy() {
  if (Registered().get() == this) Unsubscribe();
}

bool AdsHelper::ShowVideoRewardedAd(const std::string& id, std::function<void(bool)> pOnCompleted,
                                    RewardedAdNetwork pNetwork) {
  if (AdsHelper* h = Instance()) return h->RequestRewardedAd(id, std::move(pOnCompleted), pNetwork);
  engine::Log::Error("AdsHelper: no AdsHelper in the scene; rewarded ad " + id + " not shown");
  return true;
}

bool AdsHelper::ShowInterstitialAd(const std::string& id, InterstitialAdNetwork pNetwork) {
  if (AdsHelper* h = Instance())
    return h->ShowInterstitialAd(id, pNetwork, nullptr, nullptr, nullptr);
  engine::Log::Error("AdsHelper: no AdsHelper in the scene; interstitial " + id + " not shown");
  return false;
}

bool AdsHelper::RequestRewardedAd(const std::string& id, std::function<void(bool)> pOnCompleted,
                                  RewardedAdNetwork pNetwork) {
  GameTracking::LogEvent("show_rewarded_ads_" + id);
  if (StampRewardClock) StampRewardClock(static_cast<float>(engine::Time::realtimeSinceStartup()));
  AdsManager* manager = AdsManager::Instance();
  // The analytics event and clock stamp above happen even without a manager; the new callback is
  // then dropped uncalled.
  if (!manager) return true;

  // Subscribed exactly once, however many requests came before.
  Unsubscribe();
  // The handlers go through the Ref and test it, where a captured raw pointer could outlive the
  // helper.
  engine::Ref<AdsHelper> self(this);
  mCompletedKey = manager->onRewardedAdCompleted.Add([self](RewardedAdNetwork n) {
    if (AdsHelper* h = self.get()) h->OnRewardedAdCompleted(n);
  });
  mSkippedKey = manager->onRewardedAdSkipped.Add([self](RewardedAdNetwork n) {
    if (AdsHelper* h = self.get()) h->OnRewardedAdSkipped(n);
  });
  // Stored, like the subscriptions, before the show is requested, so that a result cannot arrive
  // ahead of its callback.
  mOnRewardedAdCompleted = std::move(pOnCompleted);

  IAdClient* client = pNetwork == RewardedAdNetwork::None
                          ? static_cast<IAdClient*>(manager->MAXClient())
                          : manager->GetWorkableAdClient(ToAdNetwork(pNetwork));
  manager->ShowRewardedAd(id, client);
  return true;
}

void AdsHelper::Unsubscribe() {
  if (AdsManager* manager = AdsManager::HasInstance() ? AdsManager::Instance() : nullptr) {
    manager->onRewardedAdCompleted.Remove(mCompletedKey);
    manager->onRewardedAdSkipped.Remove(mSkippedKey);
  }
  // AdEvent never hands out 0 as a key, so it marks both as unsubscribed.
  mCompletedKey = mSkippedKey = 0;
}

// Removes only its own subscription. The skipped handler stays until the next request or
// OnDestroy; if it fires before then, it finds no callback and just starts another reload.
void AdsHelper::OnRewardedAdCompleted(RewardedAdNetwork) {
  if (AdsManager* manager = AdsManager::Instance())
    manager->onRewardedAdCompleted.Remove(mCompletedKey);
  mCompletedKey = 0;
  // Taken before the call: a callback that asks for another ad sets the next one.
  std::function<void(bool)> callback = std::exchange(mOnRewardedAdCompleted, nullptr);
  if (callback) callback(true);
  StartReload();
}

void AdsHelper::OnRewardedAdSkipped(RewardedAdNetwork) {
  if (AdsManager* manager = AdsManager::Instance())
    manager->onRewardedAdSkipped.Remove(mSkippedKey);
  mSkippedKey = 0;
  // Emptied before the call for the same reason as in OnRewardedAdCompleted.
  std::function<void(bool)> callback = std::exchange(mOnRewardedAdCompleted, nullptr);
  if (callback) callback(false);
  StartReload();
}

bool AdsHelper::IsInterstitialAdReady(InterstitialAdNetwork pNetwork) {
  AdsManager* manager = AdsManager::Instance();
  if (!manager) return false;
  if (pNetwork != InterstitialAdNetwork::None)
    return manager->IsInterstitialAdReady(manager->GetWorkableAdClient(ToAdNetwork(pNetwork)));
  // One loaded client is enough, and the clients after it are not asked.
  return manager->IsInterstitialAdReady(manager->AdMobClient()) ||
         manager->IsInterstitialAdReady(manager->UnityAdsClient()) ||
         manager->IsInterstitialAdReady(manager->AudienceNetworkClient()) ||
         manager->IsInterstitialAdReady(manager->IronSourceClient()) ||
         manager->IsInterstitialAdReady(manager->MAXClient());
}

bool AdsHelper::ShowInterstitialAd(const std::string& id, InterstitialAdNetwork pNetwork,
                                   std::function<void()> onComplete, std::function<void()> OnStart,
                                   std::function<void(bool)> OnDone) {
  AdsManager* manager = AdsManager::Instance();
  // OnDone(false) runs before this call returns; onComplete and OnStart are not called on this
  // path.
  if (!manager || !IsInterstitialAdReady(pNetwork)) {
    if (OnDone) OnDone(false);
    return false;
  }
  // Drops every subscriber, not just this helper's, so callbacks of an earlier interstitial cannot
  // run for this one. Other code that subscribes to this event loses its handler at each show.
  manager->onInterstitialAdCompleted.Clear();
  if (OnDone)
    manager->onInterstitialAdCompleted.Add([OnDone](InterstitialAdNetwork) { OnDone(true); });
  if (onComplete)
    manager->onInterstitialAdCompleted.Add([onComplete](InterstitialAdNetwork) { onComplete(); });
  manager->ShowInterstitialAd(id, manager->MAXClient());
  if (OnStart) OnStart();
  StartReload();
  return true;
}

// Each call starts a separate coroutine, so two calls within a second lead to two reloads.
void AdsHelper::StartReload() { StartCoroutine(Reload()); }

engine::Routine AdsHelper::Reload() {
  co_await engine::WaitSeconds(kReloadDelay);
  engine::Log::Info("ForceLoadAllAds");
  // Looked up after the wait, since a pointer taken before it could be stale by now.
  if (AdsManager* manager = AdsManager::Instance()) manager->ForceLoadAllAds();
}
