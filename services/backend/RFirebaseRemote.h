#pragma once
// The remote-configuration wrapper: registers the defaults, fetches the server's values once per
// launch and activates them, and offers typed reads that never fail. One shared instance, holding
// no state of its own but the warnings it already gave.
//
// Reads return what the service holds as active for the key; the caller's default while the
// service cannot answer (silently), and also when the text does not read as the asked type (one
// warning line per key and text).
#include <string>

#include "services/backend/IBackendPlatform.h"

class RFirebaseRemote {
 public:
  static RFirebaseRemote& Instance();
  static void ResetForLaunch();

  // Asks for the installation token (only logged), then registers `pDefaultData` and fetches:
  // after a dependency check that was neither cancelled nor faulted when `pcheckDependency` is
  // set, at once otherwise.
  void Initialize(const RemoteDefaults& pDefaultData, bool pcheckDependency);
  // A fetch with cache expiry zero; its outcome is logged and a success is activated.
  void FetchDataAsync();

  std::string GetStringValue(const std::string& pKey, const std::string& pDefault = "");
  // Decimal text ("45", "-1.5", "2e3").
  double GetNumberValue(const std::string& pKey, double pDefault = 0);
  // "true"/"false", "1"/"0", "yes"/"no", "on"/"off", "t"/"f", "y"/"n" in any case; "" is false.
  bool GetBoolValue(const std::string& pKey, bool pDefault = false);

 private:
  void RegisterAndFetch(const RemoteDefaults& defaults);
  void WarnOnce(const std::string& key, const std::string& text, const char* type);
};
