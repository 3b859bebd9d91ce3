/*
 * Hands out the one shared NoOpClient, made on first request.
 */
#include "services/ads/NoOpClient.h"

#include "services/ads/SharedClient.h"

std::shared_ptr<NoOpClient> NoOpClient::CreateClient() { return SharedClient<NoOpClient>::Get(); }
