/*
 * Checks the local ads service by comparing the text lines a listener writes with the lines
 * expected. Initialise, load and show requests only queue a result, and the listener hears of it
 * when pump() runs. An outcome can be scripted before the request it is meant for, and that
 * request uses it up. An advert has to be loaded before it is shown, and a show that reaches its
 * end consumes it, so tests load again between shows.
 */
#include "platform/services/ads.h"

#include <gtest/gtest.h>

#include <memory>

namespace zs {
namespace {

// Writes every result as a line, e.g. "loaded U" or "show failed U NOT_READY".
class Recorder : public AdsListener {
public:
    std::vector<std::string> got;
    // Runs inside the completion callback, after its line is recorded, so a test can make new
    // requests while pump() is still delivering. Left empty, it does nothing.
    std::function<void(const std::string&)> onComplete;

    // Hands over the lines and leaves the list empty, so each check sees only what arrived since
    // the one before.
    std::vector<std::string> take() { return std::exchange(got, {}); }

    void onInitializationComplete() override { got.push_back("init complete"); }
    void onInitializationFailed(AdsError e, const std::string& m) override {
        got.push_back("init failed " + std::string(adsErrorName(e)) + " - " + m);
    }
    void onAdLoaded(const std::string& u) override { got.push_back("loaded " + u); }
    void onAdFailedToLoad(const std::string& u, AdsError e, const std::string& m) override {
        got.push_back("load failed " + u + " " + std::string(adsErrorName(e)) + " - " + m);
    }
    void onShowStart(const std::string& u) override { got.push_back("start " + u); }
    void onShowClick(const std::string& u) override { got.push_back("click " + u); }
    void onShowComplete(const std::string& u, AdsCompletion s) override {
        got.push_back("complete " + u + " " + std::string(adsCompletionName(s)));
        if (onComplete) onComplete(u);
    }
    // The message is dropped here, unlike for failed loads, so expected show failures name only
    // the unit and the error.
    void onShowFailure(const std::string& u, AdsError e, const std::string& /*m*/) override {
        got.push_back("show failed " + u + " " + std::string(adsErrorName(e)));
    }
};

using Lines = std::vector<std::string>;
const std::string kUnit = "Rewarded_Android";

class LocalAdsTest : public ::testing::Test {
protected:
    // Initialised and with one advert loaded; recorder emptied.
    void ready() {
        ads.initialize("game", true, &r);
        // The load is made after this pump because a request made before initialisation is
        // answered with NOT_INITIALIZED.
        ads.pump();
        ads.load(kUnit, &r);
        ads.pump();
        r.take();
    }
    LocalAds ads;
    Recorder r;
};

TEST_F(LocalAdsTest, UnscriptedFlowDeliversOnlyFromPump) {
    ads.initialize("1234567", true, &r);
    // The request alone changes nothing the caller can see. Both the callback and isInitialized()
    // wait for the pump.
    EXPECT_TRUE(r.got.empty());
    EXPECT_FALSE(ads.isInitialized());
    ads.pump();
    EXPECT_EQ(r.take(), Lines{"init complete"});
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_TRUE(ads.testMode());

    ads.load(kUnit, &r);
    EXPECT_TRUE(r.got.empty());
    ads.pump();
    EXPECT_EQ(r.take(), Lines{"loaded " + kUnit});
    EXPECT_TRUE(ads.isLoaded(kUnit));

    ads.show(kUnit, &r);
    EXPECT_TRUE(r.got.empty());
    ads.pump();
    EXPECT_EQ(r.take(), (Lines{"start " + kUnit, "complete " + kUnit + " COMPLETED"}));

    // A shown advert is used up.
    EXPECT_FALSE(ads.isLoaded(kUnit));
    ads.show(kUnit, &r);
    ads.pump();
    EXPECT_EQ(r.take(), Lines{"show failed " + kUnit + " NOT_READY"});

    // The call list holds each request as it was made, including the show that failed. The word
    // "test" is added when test mode is on; without it the line is just "initialize" and the game
    // id.
    EXPECT_EQ(ads.calls(), (Lines{"initialize 1234567 test", "load " + kUnit, "show " + kUnit,
                                  "show " + kUnit}));
    ads.pump();
    EXPECT_TRUE(r.got.empty());  // each result arrives once
}

TEST_F(LocalAdsTest, RequestsBeforeInitialisationFail) {
    ads.load(kUnit, &r);
    ads.show(kUnit, &r);
    ads.initialize("g", false, &r);
    // Initialisation lands only at the pump: the requests made before it fail.
    ads.pump();
    // Results come in the order of the requests, so both failures are delivered ahead of the
    // initialisation.
    EXPECT_EQ(r.take(), (Lines{"load failed " + kUnit +
                                   " NOT_INITIALIZED - The ads service is "
                                   "not initialised",
                               "show failed " + kUnit + " NOT_INITIALIZED", "init complete"}));
}

TEST_F(LocalAdsTest, ScriptedInitialisation) {
    ads.failNextInitialize(AdsError::InternalError, "no service");
    ads.initialize("g", false, &r);
    ads.pump();
    EXPECT_EQ(r.take(), Lines{"init failed INTERNAL_ERROR - no service"});
    EXPECT_FALSE(ads.isInitialized());

    ads.stallNextInitialize();
    ads.initialize("g", false, &r);
    // One pump would deliver an ordinary result. Ten show that a stalled request stays silent
    // rather than arriving late.
    for (int i = 0; i < 10; ++i) ads.pump();
    EXPECT_TRUE(r.got.empty());
    EXPECT_FALSE(ads.isInitialized());

    ads.initialize("g", false, &r);  // scripts are used up: a plain retry works
    ads.pump();
    EXPECT_EQ(r.take(), Lines{"init complete"});
}

TEST_F(LocalAdsTest, ScriptedLoadsAndShowsApplyInOrder) {
    ready();
    // Two failures are lined up for three loads. Each load takes the oldest one left, and the
    // third finds none and succeeds.
    ads.failNextLoad(AdsError::NoFill, "empty");
    ads.failNextLoad(AdsError::Timeout, "slow");
    ads.load("U2", &r);
    ads.load("U2", &r);
    ads.load("U2", &r);
    ads.pump();
    EXPECT_EQ(r.take(), (Lines{"load failed U2 NO_FILL - empty", "load failed U2 TIMEOUT - slow",
                               "loaded U2"}));

    struct Case {
        const char* label;
        std::function<void()> script;
        Lines expected;
        // A show that fails before it starts leaves its advert loaded. Once started, the advert is
        // used up, even when it is skipped.
        bool stillLoaded;
    };
    const std::vector<Case> cases = {
        {"skipped",
         [&] { ads.nextShowEnds(AdsCompletion::Skipped); },
         {"start " + kUnit, "complete " + kUnit + " SKIPPED"},
         false},
        {"clicked and unknown",
         [&] { ads.nextShowEnds(AdsCompletion::Unknown, true); },
         {"start " + kUnit, "click " + kUnit, "complete " + kUnit + " UNKNOWN"},
         false},
        {"player error",
         [&] { ads.failNextShow(AdsError::VideoPlayerError, "codec"); },
         {"show failed " + kUnit + " VIDEO_PLAYER_ERROR"},
         true},
        {"unscripted", [] {}, {"start " + kUnit, "complete " + kUnit + " COMPLETED"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one service, so an advert is loaded only if the last case used it up.
        // After the player error it is still there, and the unscripted case shows that same
        // advert.
        if (!ads.isLoaded(kUnit)) {
            ads.load(kUnit, &r);
            ads.pump();
            r.take();
        }
        c.script();
        ads.show(kUnit, &r);
        ads.pump();
        EXPECT_EQ(r.take(), c.expected);
        EXPECT_EQ(ads.isLoaded(kUnit), c.stillLoaded);
        EXPECT_FALSE(ads.isShowing());
    }
}

TEST_F(LocalAdsTest, SecondShowWhileOneRunsFails) {
    ready();
    ads.load("U2", &r);
    ads.pump();
    r.take();
    ads.show(kUnit, &r);
    ads.show("U2", &r);
    // The service counts as showing from the request on, before any pump. That is why the second
    // show is refused although the first has not yet reported its start.
    EXPECT_TRUE(ads.isShowing());
    ads.pump();
    EXPECT_EQ(r.take(), (Lines{"start " + kUnit, "complete " + kUnit + " COMPLETED",
                               "show failed U2 ALREADY_SHOWING"}));
    // A refused show does not cost the other unit its advert.
    EXPECT_TRUE(ads.isLoaded("U2"));
}

TEST_F(LocalAdsTest, RequestsMadeInsideACallbackWaitForTheNextPump) {
    ready();
    // The game loads the next advert from the completion callback.
    r.onComplete = [&](const std::string& unit) { ads.load(unit, &r); };
    ads.show(kUnit, &r);
    ads.pump();
    EXPECT_EQ(r.take(), (Lines{"start " + kUnit, "complete " + kUnit + " COMPLETED"}));
    // A pump delivers only what was queued when it began. Without that, a callback that keeps
    // making requests could hold one pump forever.
    EXPECT_EQ(ads.pendingCallbacks(), 1u);
    ads.pump();
    EXPECT_EQ(r.take(), Lines{"loaded " + kUnit});
}

TEST_F(LocalAdsTest, DestroyedOrMissingListenerGetsNothing) {
    ready();
    auto gone = std::make_unique<Recorder>();
    // The listener is destroyed between the request and the pump, the moment when a result is
    // still waiting for it.
    ads.show(kUnit, gone.get());
    ads.load("U2", nullptr);
    gone.reset();
    ads.pump();                     // must neither crash nor reach the freed listener
    EXPECT_FALSE(ads.isShowing());  // the service's own state still moves on
    EXPECT_TRUE(ads.isLoaded("U2"));
    EXPECT_EQ(ads.pendingCallbacks(), 0u);

    // A copy of a listener has its own life.
    auto original = std::make_unique<Recorder>();
    // The copy must be tracked separately from the original. If both shared one sign of life,
    // destroying the original would also silence the copy, and the result for U3 would be lost.
    Recorder copy = *original;
    ads.load("U3", &copy);
    original.reset();
    ads.pump();
    EXPECT_EQ(copy.take(), Lines{"loaded U3"});
}

TEST(AdsAccessTest, ProcessWideServiceCanBeReplaced) {
    // The test keeps its own reference, so the object still exists after it is replaced and the
    // address comparison below is meaningful.
    auto mine = std::make_shared<LocalAds>();
    Ads::setService(mine);
    Ads::service().initialize("g", false, nullptr);
    EXPECT_EQ(mine->calls(), Lines{"initialize g"});
    // Null does not leave the game without a service: the next call to service() gives a LocalAds
    // that is not the one set before.
    Ads::setService(nullptr);
    EXPECT_NE(&Ads::service(), mine.get());
    EXPECT_NE(dynamic_cast<LocalAds*>(&Ads::service()), nullptr);
}

}  // namespace
}  // namespace zs
