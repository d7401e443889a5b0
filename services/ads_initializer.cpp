/*
 * Chooses the platform's game id on Awake and hands it to the advertising service together with
 * this object as listener. The service's success callback raises isAdsReady, the flag the rewarded
 * button waits for before loading.
 */
#include "services/ads_initializer.h"

#include "platform/core/log.h"
#include "platform/services/application.h"

namespace zs {

void AdsInitializer::Awake() {
    instance = Ref<AdsInitializer>(this);
    InitializeAds();
}

void AdsInitializer::InitializeAds() {
    _gameId = Application::isIPhone() ? _iOsGameId : _androidGameId;
    Ads::service().initialize(_gameId, _testMode, this);
}

void AdsInitializer::onInitializationComplete() {
    Log::info("Ads initialization complete.");
    isAdsReady = true;
}

// Leaves isAdsReady untouched, so a failed start does not release that wait.
void AdsInitializer::onInitializationFailed(AdsError error, const std::string& message) {
    Log::info("Ads initialization failed: " + std::string(adsErrorName(error)) + " - " + message);
}

}  // namespace zs
