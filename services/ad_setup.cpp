/*
 * Starts the advertising service when the object awakes and passes itself as the listener, so the
 * result comes back to the two callbacks below. Only the successful one sets serviceReady.
 */
#include "services/ad_setup.h"

#include "platform/core/log.h"
#include "platform/services/application.h"

namespace zs {

void AdSetup::Awake() {
    instance = Ref<AdSetup>(this);
    initializeService();
}

void AdSetup::initializeService() {
    gameId = Application::isIPhone() ? iOsGameId : androidGameId;
    Ads::service().initialize(gameId, testMode, this);
}

void AdSetup::onInitializationComplete() {
    Log::debug("advert: the service is ready");
    serviceReady = true;
}

// A failure is only logged; serviceReady keeps its value.
void AdSetup::onInitializationFailed(AdsError error, const std::string& message) {
    Log::info("Ads initialization failed: " + std::string(adsErrorName(error)) + " - " + message);
}

}  // namespace zs
