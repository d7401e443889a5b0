#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "play/play_events.h"
#include "services/ad_setup.h"
#include "services/ad_token.h"
#include "session/game_session.h"
#include "session/stored_names.h"
#include "tests/services/ad_fixture.h"

namespace zs::test {

namespace {

GameObject* token() {
    return Engine::get().find("AdToken(Clone)");
}

}  // namespace

// The platform picks the game id and the advert unit; nothing is loaded
// before the service said it is ready.
TEST_F(AdTest, StartUpUsesThePlatformsIdsAndLoadsOnlyOnceReady) {
    struct Case {
        const char* platform;
        const char* unit;
        bool iPhoneId;
    };
    for (Case c : {Case{Application::kAndroid, kAndroidAdUnit, false},
                   Case{Application::kLinux, kAndroidAdUnit, false},
                   Case{Application::kIPhone, kIOsAdUnit, true}}) {
        SCOPED_TRACE(c.platform);
        ads_ = std::make_shared<ConfiguredAds>();
        Ads::setService(ads_);
        Application::setPlatform(c.platform);
        startScene(1);
        AdSetup& init = *AdSetup::instance;
        EXPECT_EQ(ads_->gameId(), c.iPhoneId ? init.iOsGameId : init.androidGameId);
        EXPECT_NE(init.androidGameId, init.iOsGameId);
        d().frames(3);
        EXPECT_TRUE(init.serviceReady);
        EXPECT_EQ(offer().adUnitId, c.unit);
        ASSERT_EQ(ads_->calls().size(), 2u);
        EXPECT_EQ(ads_->calls()[1], std::string("load ") + c.unit);
        EXPECT_TRUE(ads_->isLoaded(c.unit));
        EXPECT_TRUE(logged(Log::takeCaptured(), std::string("advert: loading ") + c.unit));
        driver_.reset();
        Engine::get().reset();
    }
}

// Initialisation that fails or never answers: nothing is loaded, a show is
// still passed on and its failure only logged; the game goes on.
TEST_F(AdTest, WithoutInitialisationShowsFailAndAreOnlyLogged) {
    for (bool stall : {false, true}) {
        SCOPED_TRACE(stall ? "stalled" : "failed");
        ads_ = std::make_shared<ConfiguredAds>();
        Ads::setService(ads_);
        if (stall)
            ads_->stallNextInitialize();
        else
            ads_->failNextInitialize(AdsError::InternalError, "no network");
        startScene(0);
        untilPlaying();
        auto lines = Log::takeCaptured();
        EXPECT_FALSE(AdSetup::instance->serviceReady);
        EXPECT_EQ(logged(lines, "Ads initialization failed: INTERNAL_ERROR - no network"), !stall);
        EXPECT_EQ(ads_->calls().size(), 1u);  // only the initialise
        offer().showAd();
        d().frames(2);
        lines = Log::takeCaptured();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("Error showing Ad Unit Rewarded_Android: ", 0), 0u)
            << lines.back();
        EXPECT_EQ(offer().earnedAward, 0);
        EXPECT_EQ(session().playState, PlayState::Playing);
        driver_.reset();
        Engine::get().reset();
    }
}

// A token is dropped only for a player who has won a level and has an
// item to be offered, half a second after the drop starts.
TEST_F(AdTest, TokenDropsHalfASecondLaterOnlyWithAWonLevelAndAnItem) {
    struct Case {
        int lastLevel;
        bool items;
        bool drops;
    };
    for (Case c : {Case{0, true, false}, Case{1, false, false}, Case{3, true, true}}) {
        SCOPED_TRACE(c.lastLevel);
        startScene(1, c.lastLevel);
        untilPlaying();
        if (c.items)
            threeActiveItems();
        else
            items().activeItemKeys.clear(), items().activeItems.clear();
        tokens().startRoutine(tokens().dropAdToken());
        d().frames(29);
        EXPECT_EQ(token(), nullptr);
        d().frames(2);
        GameObject* t = token();
        ASSERT_EQ(t != nullptr, c.drops);
        if (t) {
            EXPECT_EQ(t->transform().parent()->gameObject(), tokens().topBar.get());
            float x = t->getComponent<RectTransform>()->anchoredPosition.x;
            EXPECT_GE(x, -200);
            EXPECT_LE(x, 200);
            EXPECT_EQ(adEvents(), std::vector<std::string>{"showAds=UI"});
            // Drawn over the goal panel it falls across: a tap takes it there.
            d().seconds(0.4f);
            Rect r = t->getComponent<RectTransform>()->screenRect();
            d().tap({r.x + r.width / 2, r.y + r.height / 2});
            d().frames(1);
            EXPECT_TRUE(offer().offerPanel->activeSelf());
        }
        driver_.reset();
        Engine::get().reset();
    }
}

// Sixty seconds of unpaused play start one drop; paused time adds nothing.
TEST_F(AdTest, OneDropPerMinuteOfUnpausedPlay) {
    startScene(1);
    untilPlaying();
    // A clock long enough for the minute: a lost game drops nothing.
    clock().timeLeft = 270;
    tokens().adTokenTimer = 0;
    int before = tokens().adTokenDrops;
    Time::setTimeScale(0);
    d().seconds(90);
    EXPECT_EQ(tokens().adTokenDrops, before);
    Time::setTimeScale(1);
    d().seconds(59.5f);
    EXPECT_EQ(tokens().adTokenDrops, before);
    d().seconds(1);
    EXPECT_EQ(tokens().adTokenDrops, before + 1);
}

// A token goes once it has fallen far enough, or when the game is won or lost.
TEST_F(AdTest, TokenGoesWhenLowOrWhenTheGameEnds) {
    for (int ending : {-1, int(PlayState::Won), int(PlayState::Lost)}) {
        SCOPED_TRACE(ending);
        startScene(1);
        untilPlaying();
        threeActiveItems();
        tokens().startRoutine(tokens().dropAdToken());
        d().seconds(0.6f);
        ASSERT_NE(token(), nullptr);
        if (ending >= 0) {
            session().playState = PlayState(ending);
            d().frames(2);
            EXPECT_EQ(token(), nullptr);
        } else {
            auto* rect = token()->getComponent<RectTransform>();
            rect->anchoredPosition.y = AdToken::kLowestY + 1;
            d().frames(2);
            EXPECT_EQ(token(), nullptr);
        }
        driver_.reset();
        Engine::get().reset();
    }
}

// Once the game is won or lost nothing drops: not the minute's drop, not a
// combo's, and not a drop that was on its way when the game ended.
TEST_F(AdTest, NoTokenDropsOnceTheGameHasEnded) {
    for (PlayState ending : {PlayState::Won, PlayState::Lost}) {
        SCOPED_TRACE(int(ending));
        startScene(1);
        untilPlaying();
        threeActiveItems();
        // A combo's drop starts; the game ends before its token appears.
        playEvents().comboOfThree();
        if (ending == PlayState::Won) {
            clock().win();
        } else {
            clock().timeLeft = 0.01f;
        }
        d().frames(2);
        ASSERT_EQ(session().playState, ending);
        int drops = tokens().adTokenDrops;
        tokens().adTokenTimer = AdTokenDropper::kDropInterval - 0.5f;
        d().seconds(2);
        playEvents().comboOfThree();
        d().seconds(1);
        EXPECT_EQ(tokens().adTokenDrops, drops);
        EXPECT_EQ(token(), nullptr);
        std::vector<std::string> events = adEvents();
        EXPECT_FALSE(logged(events, "showAds=UI"));
        driver_.reset();
        Engine::get().reset();
    }
}

// Tapping a token offers one of the active items with its own icon; how the
// view ends decides the reward.
TEST_F(AdTest, TokenOfferPaysOneItemOnlyForACompletedView) {
    struct Case {
        const char* name;
        int ends;  // 0 completed, 1 skipped, 2 show fails
        bool paid;
    };
    for (Case c :
         {Case{"completed", 0, true}, Case{"skipped", 1, false}, Case{"failed", 2, false}}) {
        SCOPED_TRACE(c.name);
        startScene(1);
        untilPlaying();
        threeActiveItems();
        tokens().startRoutine(tokens().dropAdToken());
        d().seconds(0.6f);
        ASSERT_TRUE(d().click("AdToken(Clone)"));
        d().frames(1);
        EXPECT_EQ(token(), nullptr);
        ASSERT_TRUE(offerPanel()->activeSelf());
        int r = items().rewardItemIndex;
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        std::string key = items().activeItemKeys[static_cast<size_t>(r)];
        int icon = RewardedAdOffer::iconIndexOf(key);
        EXPECT_EQ(tokens().offerItemIcon->sprite, LevelSetup::instance->itemIcons[icon]);
        EXPECT_EQ(offer().pendingAward, 2);
        EXPECT_EQ(adEvents(), (std::vector<std::string>{"showAds=UI", "Award=yes"}));

        if (c.ends == 1) ads_->nextShowEnds(AdsCompletion::Skipped);
        if (c.ends == 2) ads_->failNextShow(AdsError::VideoPlayerError, "broken");
        Log::takeCaptured();
        ASSERT_TRUE(d().click("WatchButton"));
        d().seconds(2);
        auto lines = Log::takeCaptured();
        for (const std::string& k : items().activeItemKeys)
            EXPECT_EQ(count(k), k == key && c.paid ? 6 : 5) << k;
        EXPECT_EQ(offerPanel()->activeSelf(), !c.paid);
        EXPECT_EQ(offer().earnedAward, 0);
        EXPECT_EQ(offer().pendingAward, c.paid ? 0 : 2);
        if (c.ends == 1) {
            EXPECT_TRUE(logged(lines, "advert: the show failed"));
        }
        if (c.ends == 2) {
            EXPECT_TRUE(logged(
                lines, "Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR - broken"));
        }
        // An advert is ready again, and a later completed view pays for the
        // request that is still open.
        EXPECT_TRUE(ads_->isLoaded(kAndroidAdUnit));
        if (!c.paid) {
            ASSERT_TRUE(d().click("WatchButton"));
            d().seconds(2);
            EXPECT_EQ(count(key), 6);
            EXPECT_FALSE(offerPanel()->activeSelf());
        }
        driver_.reset();
        Engine::get().reset();
    }
}

// Closing the offer gives nothing and says so to the log of actions.
TEST_F(AdTest, ClosingTheOfferGivesNothing) {
    startScene(1);
    untilPlaying();
    threeActiveItems();
    tokens().startRoutine(tokens().dropAdToken());
    d().seconds(0.6f);
    ASSERT_TRUE(d().click("AdToken(Clone)"));
    adEvents();
    ASSERT_TRUE(d().click("CloseButton"));
    d().seconds(2);
    EXPECT_FALSE(offerPanel()->activeSelf());
    EXPECT_EQ(adEvents(), std::vector<std::string>{"refuseAds=turnoff"});
    for (const std::string& k : items().activeItemKeys) EXPECT_EQ(count(k), 5) << k;
    EXPECT_TRUE(ads_->calls().back().rfind("load", 0) == 0);  // nothing shown
}

// The award panel's advert button: a completed view gives the doubled award
// once and closes the panel; a skipped one leaves the panel to choose from.
TEST_F(AdTest, AdvertDoublesTheRoundAwardOnce) {
    for (bool completes : {true, false}) {
        SCOPED_TRACE(completes);
        startScene(0);
        untilPlaying();
        ClassicRounds& rounds = *ClassicRounds::instance;
        rounds.roundNumber = 5;
        rounds.awardItemIndex = 0;
        rounds.openAwardPanel();
        const std::string key = kHammerCountKey;
        PreferenceStore::current().setString(key, "5");
        if (!completes) ads_->nextShowEnds(AdsCompletion::Skipped);
        ASSERT_TRUE(d().click("Button"));
        EXPECT_EQ(offer().pendingAward, completes ? 1 : 1);
        d().seconds(2);
        EXPECT_EQ(count(key), completes ? 7 : 5);
        EXPECT_EQ(awardPanel()->activeSelf(), !completes);
        EXPECT_EQ(rounds.awardPanelOpen, !completes);
        // Showing the panel again pays nothing more.
        if (completes) {
            rounds.openAwardPanel();
            d().seconds(1);
            EXPECT_EQ(count(key), 7);
        }
        driver_.reset();
        Engine::get().reset();
    }
}

// A click the offer does not know (another selected object) asks for nothing.
TEST_F(AdTest, UnknownSelectionAsksForNothing) {
    startScene(0);
    untilPlaying();
    offer().pendingAward = 2;
    Log::takeCaptured();
    offer().advertClicked(nullptr);
    EXPECT_EQ(offer().pendingAward, 0);
    EXPECT_TRUE(logged(Log::takeCaptured(), "advert offer: the tapped button offers nothing"));
}

// A failed load is logged; the game stays playable and a later show fails
// without paying.
TEST_F(AdTest, FailedLoadIsLoggedAndTheGameGoesOn) {
    ads_->failNextLoad(AdsError::NoFill, "nothing to show");
    startScene(1);
    untilPlaying();
    auto lines = Log::takeCaptured();
    EXPECT_TRUE(logged(lines, "Error loading Ad Unit Rewarded_Android: NO_FILL - nothing to show"));
    threeActiveItems();
    tokens().startRoutine(tokens().dropAdToken());
    d().seconds(0.6f);
    ASSERT_TRUE(d().click("AdToken(Clone)"));
    ASSERT_TRUE(d().click("WatchButton"));
    d().seconds(2);
    for (const std::string& k : items().activeItemKeys) EXPECT_EQ(count(k), 5) << k;
    EXPECT_EQ(session().playState, PlayState::Playing);
}

}  // namespace zs::test
