#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/services/ads.h"

namespace zs {

// Initialises the advertising service once, with the game id of the
// platform, and records when the service is ready to load adverts.
class AdSetup : public BehaviourT<AdSetup>, public AdsListener {
public:
    static inline Ref<AdSetup> instance;

    std::string androidGameId;
    std::string iOsGameId;
    bool testMode = true;
    std::string gameId;
    bool serviceReady = false;

    void Awake() override;

    void initializeService();

    void onInitializationComplete() override;
    void onInitializationFailed(AdsError error, const std::string& message) override;
};

}  // namespace zs
