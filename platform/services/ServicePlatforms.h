#pragma once
// The hosted services of a front-end: reads the services settings (ServicesConfig), makes the
// local ad network and the local backend from them and installs both (MediationSdk,
// BackendPlatform) for as long as this object lives. Made before the game launches, on the main
// thread; destroyed after it quit (the backend writes what it still holds).
#include <memory>
#include <string>

#include "services/ServicesConfig.h"

class LocalAdNetwork;
class LocalBackend;

class ServicePlatforms {
 public:
  struct Options {
    std::string dataDir;    // the settings file and the analytics; empty: built-in settings, memory only
    bool onScreen = true;   // ads are drawn by the scene's presenter; false: headless, scripted results
  };

  explicit ServicePlatforms(const Options& options);
  ~ServicePlatforms();
  ServicePlatforms(const ServicePlatforms&) = delete;
  ServicePlatforms& operator=(const ServicePlatforms&) = delete;

  // Headless: waits (briefly, bounded) until the services' threads have nothing due, so each
  // driver command sees what the commands before it caused.
  void Settle();
  // Web: the page is going away; analytics still waiting go to the collector now.
  void Flush();

  LocalAdNetwork& ads() { return *ads_; }
  LocalBackend& backend() { return *backend_; }

 private:
  ServicesConfig before_;  // the settings in force before, put back at the end
  std::shared_ptr<LocalAdNetwork> ads_;
  std::shared_ptr<LocalBackend> backend_;
};
