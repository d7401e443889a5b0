#pragma once

#include "session/game_session.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "items/item_bar.h"
#include "modes/classic_rounds.h"
#include "modes/level_setup.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "services/ad_token_dropper.h"
#include "services/rewarded_ad_offer.h"
#include "session/stored_names.h"
#include "tests/play/play_fixture.h"

namespace zs::test {

// A configured provider that plays real adverts, scripted as the local one
// is: the game's advert flow (watch, then the reward).
class ConfiguredAds : public LocalAds {
public:
    bool playsAdverts() const override { return true; }
};

// The real play scene with a scripted advertising service of its own (a
// configured provider unless a test installs the local one) and a player who
// has won a level and finished the guided games.
class AdTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        ads_ = std::make_shared<ConfiguredAds>();
        Ads::setService(ads_);
        Analytics::takeEvents();
    }
    void TearDown() override {
        PlayTest::TearDown();
        Ads::setService(nullptr);
        Application::reset();
    }

    // Starts the scene; `script` runs before the first frame (service
    // scripts, preferences).
    void startScene(int mode, int lastLevel = 1) {
        auto p = std::make_shared<LevelRecord>();
        p->level = 1;
        p->name = "1";
        session().chosenLevel = p;
        session().mode = Mode(mode);
        driver_ = std::make_unique<HeadlessDriver>(RuntimeOptions{
            .dataDir = std::nullopt, .persistent = false, .seed = 1, .firstScene = kPlayScene});
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        PreferenceStore::current().setInt(kLastLevelKey, lastLevel);
        driver_->frames(1);
    }

    // Three active items: the hammer, the column bomb and the row lightning.
    void threeActiveItems() {
        ClassicRounds& rounds = *ClassicRounds::instance;
        items().activeItems = {rounds.hammerButton, rounds.columnBombButton,
                               rounds.rowLightningButton};
        items().activeItemKeys = {kHammerCountKey, kColumnBombCountKey, kRowLightningCountKey};
        for (auto& key : items().activeItemKeys) PreferenceStore::current().setString(key, "5");
    }

    // A token drops and the player taps it: the offer panel opens.
    void tapADroppedToken() {
        tokens().startRoutine(tokens().dropAdToken());
        d().seconds(0.6f);
        ASSERT_TRUE(d().click("AdToken(Clone)"));
        d().frames(1);
    }

    ItemBar& items() { return *ItemBar::instance; }
    AdTokenDropper& tokens() { return *AdTokenDropper::instance; }
    RewardedAdOffer& offer() { return *RewardedAdOffer::instance; }
    GameObject* offerPanel() { return offer().offerPanel.get(); }
    GameObject* awardPanel() { return LevelSetup::instance->awardPanel.get(); }

    static int count(const std::string& key) {
        return std::stoi(PreferenceStore::current().getString(key, "5"));
    }
    static bool logged(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The "Ads" events sent since the last call, as "key=value".
    static std::vector<std::string> adEvents() {
        std::vector<std::string> out;
        for (auto& e : Analytics::takeEvents())
            if (e.name == kAdEvent && e.data)
                for (auto& [k, v] : *e.data) out.push_back(k + "=" + v);
        return out;
    }

    std::shared_ptr<LocalAds> ads_;
};

}  // namespace zs::test
