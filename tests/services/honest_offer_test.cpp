// Without an advertising network (the local provider) the advert offers
// never pretend: they name the reward, taking one hands it out at once, and a
// short reward screen says what was given, with its jingle. A configured provider keeps the
// advert flow.

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "services/reward_screen.h"
#include "tests/services/ad_fixture.h"

namespace zs::test {

namespace {

class HonestOfferTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        ads_ = std::make_shared<LocalAds>();
        Ads::setService(ads_);
    }

    RewardScreen& screen() { return *RewardScreen::instance; }
    std::string rewardLine() { return screen().message->text; }
    // Reward jingles asked for so far.
    int jingles() {
        auto effects = static_cast<HeadlessAudio&>(Audio::backend()).effects();
        return int(std::count(effects.begin(), effects.end(), kRewardSound));
    }
    // Calls to the advertising service that show an advert.
    int shows() {
        return int(std::count_if(ads_->calls().begin(), ads_->calls().end(),
                                 [](const std::string& c) { return c.rfind("show", 0) == 0; }));
    }
};

// Each item a token can give, offered alone so that the token gives it.
TEST_F(HonestOfferTest, TokenOffersNameTheirItemAndTakingOneGivesItWithTheRewardScreen) {
    struct Case {
        const char* key;
        Ref<GameObject> ClassicRounds::*button;
        const char* title;
        const char* reward;
    };
    const Case cases[] = {
        {kHammerCountKey, &ClassicRounds::hammerButton, "Free hammer", "Reward: a free hammer!"},
        {kColumnBombCountKey, &ClassicRounds::columnBombButton, "Free column bomb",
         "Reward: a free column bomb!"},
        {kRowLightningCountKey, &ClassicRounds::rowLightningButton, "Free lightning bolt",
         "Reward: a free lightning bolt!"},
        {kRocketCountKey, &ClassicRounds::rocketButton, "Free magic rocket",
         "Reward: a free magic rocket!"},
        {kHourglassCountKey, &ClassicRounds::hourglassButton, "Free shuffle",
         "Reward: a free shuffle!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ads_ = std::make_shared<LocalAds>();
        Ads::setService(ads_);
        startScene(1);
        untilPlaying();
        items().activeItems = {ClassicRounds::instance.get()->*c.button};
        items().activeItemKeys = {c.key};
        PreferenceStore::current().setString(c.key, "5");
        ASSERT_NO_FATAL_FAILURE(tapADroppedToken());
        ASSERT_TRUE(offerPanel()->activeSelf());
        EXPECT_EQ(offer().offerTitle->text, c.title);
        EXPECT_EQ(offer().offerButtonLabel->text, "Take it");
        EXPECT_FALSE(offer().offerAdvertIcon->activeSelf()) << "no advert picture";

        int jinglesBefore = jingles();
        ASSERT_TRUE(d().click("WatchButton"));
        d().frames(2);
        EXPECT_FALSE(offerPanel()->activeSelf());
        EXPECT_TRUE(screen().showing());
        EXPECT_EQ(jingles() - jinglesBefore, 1) << "the jingle plays once as the screen shows";
        EXPECT_EQ(rewardLine(), c.reward);
        EXPECT_TRUE(screen().picture->gameObject()->activeSelf());
        d().seconds(RewardScreen::kShowSeconds);
        EXPECT_FALSE(screen().showing()) << "the screen closes by itself";
        EXPECT_EQ(jingles() - jinglesBefore, 1) << "closing plays nothing";
        EXPECT_EQ(count(c.key), 6);
        EXPECT_EQ(shows(), 0) << "no advert was asked for";
        driver_.reset();
        Engine::get().reset();
    }
}

// Classic mode's doubled award says so, pays two at once and confirms it; a
// tap closes the reward screen before its time.
TEST_F(HonestOfferTest, TheDoubledAwardSaysSoAndPaysWithoutAnAdvert) {
    startScene(0);
    untilPlaying();
    EXPECT_EQ(offer().doubleAwardLabel->text, "Double the award");
    EXPECT_FALSE(offer().doubleAwardBadge->activeSelf()) << "no advert badge";
    ClassicRounds& rounds = *ClassicRounds::instance;
    rounds.roundNumber = 5;
    rounds.awardItemIndex = 0;
    rounds.openAwardPanel();
    d().frames(1);
    EXPECT_TRUE(offer().doubleAwardLabel->gameObject()->activeInHierarchy());
    PreferenceStore::current().setString(kHammerCountKey, "5");
    int jinglesBefore = jingles();
    ASSERT_TRUE(d().click("Button"));
    d().frames(2);
    EXPECT_FALSE(awardPanel()->activeSelf());
    EXPECT_EQ(count(kHammerCountKey), 7);
    ASSERT_TRUE(screen().showing());
    EXPECT_EQ(rewardLine(), "Your award is doubled!");
    EXPECT_EQ(jingles() - jinglesBefore, 1);
    ASSERT_TRUE(d().click("RewardScreen"));
    d().frames(1);
    EXPECT_FALSE(screen().showing());
    EXPECT_EQ(shows(), 0);
    // The panel shown again pays nothing more.
    rounds.openAwardPanel();
    d().seconds(1);
    EXPECT_EQ(count(kHammerCountKey), 7);
}

// A configured provider keeps the advert's words and pictures, asks for the
// advert, and pays after the view without a reward screen.
TEST_F(HonestOfferTest, AConfiguredProviderKeepsTheAdvertFlow) {
    ads_ = std::make_shared<ConfiguredAds>();
    Ads::setService(ads_);
    startScene(1);
    untilPlaying();
    threeActiveItems();
    ASSERT_NO_FATAL_FAILURE(tapADroppedToken());
    EXPECT_EQ(offer().offerTitle->text, "Watch an advert?");
    EXPECT_EQ(offer().offerButtonLabel->text, "Watch");
    EXPECT_TRUE(offer().offerAdvertIcon->activeSelf());
    std::string key = items().activeItemKeys[static_cast<size_t>(items().rewardItemIndex)];
    int jinglesBefore = jingles();
    ASSERT_TRUE(d().click("WatchButton"));
    EXPECT_EQ(shows(), 1);
    d().seconds(2);
    EXPECT_EQ(count(key), 6);
    EXPECT_FALSE(screen().showing());
    EXPECT_EQ(jingles(), jinglesBefore) << "no reward screen, no jingle";
    EXPECT_TRUE(offer().doubleAwardBadge->activeSelf());
    EXPECT_FALSE(offer().doubleAwardLabel->gameObject()->activeSelf());
}

}  // namespace

}  // namespace zs::test
