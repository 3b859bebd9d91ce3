#include "platform/services/ServicePlatforms.h"

#include <vector>

#include "engine/Log.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/backend/LocalBackend.h"
#include "services/ServiceLaunch.h"
#include "services/ServicesConfig.h"
#include "services/ads/IMediationSdk.h"
#include "services/backend/IBackendPlatform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#endif

namespace {

constexpr double kSettleSeconds = 2.0;

#ifdef __EMSCRIPTEN__
// The page may hand settings over as Module.lifterServices (an object or its JSON text).
EM_JS(char*, lifter_page_services, (), {
  var s = Module["lifterServices"];
  if (s === undefined || s === null) return 0;
  var text = typeof s === "string" ? s : JSON.stringify(s);
  var n = lengthBytesUTF8(text) + 1;
  var p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});

ServicesConfig LoadConfig(const std::string&) {
  char* text = lifter_page_services();
  if (!text) return ServicesConfig{};
  std::vector<std::string> warnings;
  ServicesConfig c = ServicesConfig::Parse(text, &warnings);
  std::free(text);
  for (const std::string& w : warnings) engine::Log::Warning(w + " (Module.lifterServices)");
  return c;
}
#else
ServicesConfig LoadConfig(const std::string& dataDir) { return ServicesConfig::Load(dataDir); }
#endif

}  // namespace

ServicePlatforms::ServicePlatforms(const Options& options) : before_(ServicesConfig::Current()) {
  const ServicesConfig config = LoadConfig(options.dataDir);
  ServicesConfig::Use(config);

  LocalAdNetwork::Options ads;
  ads.sdkKey = config.sdkKey;
  ads.bannerUnit = config.bannerUnit;
  ads.interstitialUnit = config.interstitialUnit;
  ads.rewardedUnit = config.rewardedUnit;
  ads.fill = config.fill;
  // The headless driver has no real time between its frames: its loads end at once.
  ads.loadSeconds = options.onScreen ? config.adLoadSeconds : 0.0;
  ads.onScreen = options.onScreen;
  ads.lockstep = !options.onScreen;
  ads_ = LocalAdNetwork::Create(ads);

  LocalBackend::Options backend;
  backend.dataDir = options.dataDir;
  backend.remoteConfigUrl = config.remoteConfigUrl;
  backend.remoteConfigTimeoutSeconds = config.remoteConfigTimeoutSeconds;
  backend.collectorUrl = config.collectorUrl;
  backend.uploadIntervalSeconds = config.uploadIntervalSeconds;
  backend.analyticsFileBytes = config.analyticsFileBytes;
  backend.lockstep = !options.onScreen;
  backend_ = LocalBackend::Create(backend);

  MediationSdk::Use(ads_);
  BackendPlatform::Use(backend_);
}

ServicePlatforms::~ServicePlatforms() {
  // The service layer's shared clients hold on to the SDK; the game has quit, so they go first
  // and the network's thread ends here rather than at the process's exit.
  ServiceLaunch::Reset();
  if (MediationSdk::Current() == ads_) MediationSdk::Use(nullptr);
  if (BackendPlatform::Current() == backend_) BackendPlatform::Use(nullptr);
  ads_.reset();
  backend_.reset();
  ServicesConfig::Use(before_);
}

void ServicePlatforms::Settle() {
  ads_->Settle(kSettleSeconds);
  backend_->Settle(kSettleSeconds);
  // What the backend's answers started (the ad network's listeners run on its own thread).
  ads_->Settle(kSettleSeconds);
}

void ServicePlatforms::Flush() { backend_->Flush(); }
