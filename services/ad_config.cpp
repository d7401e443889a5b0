/*
 * Lays environment variables over the built-in advert settings; one that is unset or empty leaves
 * its default in place.
 */
#include "services/ad_config.h"

#include <cstdlib>

namespace zs {

namespace {

void readText(const char* name, std::string& out) {
    const char* value = std::getenv(name);
    if (value && *value) out = value;
}

}  // namespace

AdConfig AdConfig::fromEnvironment() {
    AdConfig c;
    readText("ZOOSWAP_ADS_ANDROID_GAME_ID", c.androidGameId);
    readText("ZOOSWAP_ADS_IOS_GAME_ID", c.iOsGameId);
    // Only exactly "0" turns test mode off; "false" or "00" still leaves it on.
    if (const char* test = std::getenv("ZOOSWAP_ADS_TEST_MODE"); test && *test)
        c.testMode = std::string(test) != "0";
    return c;
}

}  // namespace zs
