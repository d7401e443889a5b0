#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/services/ads.h"

namespace zs {

// Initialises the advertising service once, with the game id of the
// platform, and records when the service is ready to load adverts.
class AdsInitializer : public BehaviourT<AdsInitializer>, public AdsListener {
public:
    static inline Ref<AdsInitializer> instance;

    std::string _androidGameId;
    std::string _iOsGameId;
    bool _testMode = true;
    std::string _gameId;
    bool isAdsReady = false;

    void Awake() override;

    void InitializeAds();

    void onInitializationComplete() override;
    void onInitializationFailed(AdsError error, const std::string& message) override;
};

}  // namespace zs
