/*
 * Resets the services for a launch: the backend manager first, then the shared ad clients, the
 * runtime helper last.
 */
#include "services/ServiceLaunch.h"

#include "services/ads/MAXClient.h"
#include "services/ads/NoOpClient.h"
#include "services/ads/PlaceholderClients.h"
#include "services/ads/RuntimeHelper.h"
#include "services/ads/SharedClient.h"
#include "services/backend/RFirebaseManager.h"

void ServiceLaunch::Reset() {
  RFirebaseManager::ResetForLaunch();
  // Each SharedClient type is reset by its own call, so a new one needs a line here.
  SharedClient<MAXClient>::Reset();
  SharedClient<NoOpClient>::Reset();
  SharedClient<AdMobClient>::Reset();
  SharedClient<AudienceNetworkClient>::Reset();
  SharedClient<TapjoyClient>::Reset();
  SharedClient<UnityAdsClient>::Reset();
  SharedClient<IronSourceClient>::Reset();
  RuntimeHelper::ResetForLaunch();
}
