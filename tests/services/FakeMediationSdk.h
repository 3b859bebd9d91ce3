/*
 * Splits into two sides. The call log and the readiness sets are plain members for the main
 * thread, while the listeners sit behind a mutex so that notifications can come from another
 * thread. Loads and shows only add a line to the log and never notify by themselves: a test marks
 * a unit ready, then calls Notify to play the SDK's part.
 */
#pragma once
// An in-memory mediation SDK: records every call, keeps per-unit readiness the test sets, and
// delivers the notifications the test asks for, on the calling thread (which may be any).
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "services/ads/IMediationSdk.h"

class FakeMediationSdk : public IMediationSdk {
 public:
  using Kind = MediationNotification::Kind;

  // Main-thread side: calls made by the client, in order ("LoadRewardedAd reward-unit").
  std::vector<std::string> calls;
  // Loading does not fill these; the test inserts a unit to make it ready.
  std::set<std::string> readyInterstitials, readyRewarded;

  void SetSdkKey(const std::string& key) override { calls.push_back("SetSdkKey " + key); }
  void InitializeSdk() override { calls.push_back("InitializeSdk"); }
  void LoadInterstitial(const std::string& unit) override {
    calls.push_back("LoadInterstitial " + unit);
  }
  bool IsInterstitialReady(const std::string& unit) override {
    return readyInterstitials.count(unit) > 0;
  }
  void ShowInterstitial(const std::string& unit) override {
    // Logged whether or not the unit was ready.
    calls.push_back("ShowInterstitial " + unit);
    readyInterstitials.erase(unit);  // a shown ad is used up
  }
  void LoadRewardedAd(const std::string& unit) override {
    calls.push_back("LoadRewardedAd " + unit);
  }
  bool IsRewardedAdReady(const std::string& unit) override { return readyRewarded.count(unit) > 0; }
  void ShowRewardedAd(const std::string& unit) override {
    calls.push_back("ShowRewardedAd " + unit);
    readyRewarded.erase(unit);
  }
  void CreateBottomCenterBanner(const std::string& unit) override {
    calls.push_back("CreateBottomCenterBanner " + unit);
  }
  void SetBannerBackgroundColor(const std::string& unit, uint32_t rgba) override {
    // The colour is logged in decimal, so 0x000000FF ends the line as "255".
    calls.push_back("SetBannerBackgroundColor " + unit + " " + std::to_string(rgba));
  }
  void ShowBanner(const std::string& unit) override { calls.push_back("ShowBanner " + unit); }
  void HideBanner(const std::string& unit) override { calls.push_back("HideBanner " + unit); }
  void DestroyBanner(const std::string& unit) override {
    calls.push_back("DestroyBanner " + unit);
  }

  ListenerId Subscribe(Listener listener) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // Ids count up from 1 and are not reused after an Unsubscribe.
    listeners_[++lastId_] = std::move(listener);
    ++subscriptions_;
    return lastId_;
  }
  void Unsubscribe(ListenerId id) override {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.erase(id);
  }

  // Any thread: deliver one notification to every listener.
  void Notify(Kind kind, const std::string& unit = "", const std::string& info = "") {
    // Listeners run on a copy, outside the lock, so one may subscribe or unsubscribe during its
    // call without deadlocking on the mutex. One removed while the round is running is still
    // called from the copy.
    std::map<ListenerId, Listener> copy;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      copy = listeners_;
    }
    for (auto& [id, l] : copy) l(MediationNotification{kind, unit, info});
  }

  std::size_t ListenerCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return listeners_.size();
  }
  int Subscriptions() {
    std::lock_guard<std::mutex> lock(mutex_);
    return subscriptions_;
  }
  // Matches whole lines: "LoadRewardedAd" alone does not count "LoadRewardedAd reward-unit".
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

 private:
  std::mutex mutex_;
  std::map<ListenerId, Listener> listeners_;
  ListenerId lastId_ = 0;
  // Never goes down: subscribe, unsubscribe and subscribe again gives 2 here but one listener.
  int subscriptions_ = 0;
};
