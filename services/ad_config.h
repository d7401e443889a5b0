#pragma once

#include <string>

namespace zs {

// Advertising settings read at start-up. The game ids default to the
// built-in values below and can be replaced without a rebuild through the
// environment: ZOOSWAP_ADS_ANDROID_GAME_ID, ZOOSWAP_ADS_IOS_GAME_ID and
// ZOOSWAP_ADS_TEST_MODE ("0" asks for real adverts, anything else for test
// adverts).
struct AdConfig {
    static constexpr const char* kDefaultAndroidGameId = "zooswap-android";
    static constexpr const char* kDefaultIOsGameId = "zooswap-ios";
    static constexpr bool kDefaultTestMode = true;

    std::string androidGameId = kDefaultAndroidGameId;
    std::string iOsGameId = kDefaultIOsGameId;
    bool testMode = kDefaultTestMode;

    // The defaults with whatever the environment sets.
    static AdConfig fromEnvironment();
};

}  // namespace zs
