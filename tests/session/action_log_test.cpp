/*
 * Checks the action reports sent to Analytics: what a pause and a resume send, that one reporter
 * lives on across scene loads, and how report data and times are written. The fixture runs a
 * headless driver on a small scene that calls ensureActionLog(), with the log's clock fixed. Tests
 * set the session's level and mode, act through the driver, then drain the events with
 * takeEvents(). Engine, session, clock hook and event list outlive a test, so the fixture resets
 * them around each one.
 */
#include "session/action_log.h"
#include "session/game_session.h"

#include <gtest/gtest.h>

#include <optional>

#include "modes/current_game.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/services/analytics.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

// Two scenes that each ask for the reporter, as every game scene does.
SceneRegistration sceneA("ActionLogSceneA", [] {
    Engine::Batch batch;
    ensureActionLog();
});
SceneRegistration sceneB("ActionLogSceneB", [] {
    Engine::Batch batch;
    ensureActionLog();
});

class ActionLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Analytics::takeEvents();
        session().loggedLevel = -1;
        ActionLog::localClock = [] {
            std::tm t{};
            // std::tm counts years from 1900 and months from 0, so 126 and 2 stand for 2026-03.
            t.tm_year = 2026 - 1900;
            t.tm_mon = 2;  // March
            t.tm_mday = 7;
            t.tm_hour = 9;
            t.tm_min = 5;
            t.tm_sec = 3;
            return t;
        };
        driver_.emplace(
            RuntimeOptions{.persistent = false, .seed = 1, .firstScene = "ActionLogSceneA"});
        driver_->frames(2);
    }
    void TearDown() override {
        driver_.reset();
        Engine::get().reset();
        ActionLog::localClock = nullptr;
        session().loggedLevel = -1;
        session().mode = Mode::Classic;
        Analytics::takeEvents();
    }
    // An object that is being destroyed may still be listed by the engine, so it is left out of
    // the count.
    int reporters() const {
        int n = 0;
        for (const auto& o : Engine::get().objects())
            if (o->getComponent<ActionLog>() && !o->isDestroying()) ++n;
        return n;
    }

    std::optional<HeadlessDriver> driver_;
};

using Data = std::map<std::string, std::string>;

TEST_F(ActionLogTest, BackgroundAndReturnReportsFollowWhatThePlayerIsOn) {
    struct Case {
        int currentLevel;
        int mode;
        Data background;
        bool backInTheGame;
    };
    const std::string time = "2026-03-07 09:05:03";
    // With a logged level of -1 the pause sends the time alone and the resume sends nothing.
    // Otherwise the field follows the mode, 1 for the level text and 0 for the wave text, and the
    // resume adds a second event.
    for (const Case& c : {
             Case{-1, 1, {{kNotPlayingField, time}}, false},
             Case{12, 1, {{kLevelModeField, "level 12 ->" + time}}, true},
             Case{3, 0, {{kClassicModeField, "waveNumber 3 ->" + time}}, true},
         }) {
        session().loggedLevel = c.currentLevel;
        session().mode = Mode(c.mode);
        driver_->applicationPause(true);
        driver_->frames(1);
        driver_->applicationPause(false);
        driver_->frames(1);
        std::vector<AnalyticsEvent> events = Analytics::takeEvents();
        ASSERT_EQ(events.size(), c.backInTheGame ? 2u : 1u) << c.currentLevel;
        EXPECT_EQ(events[0].name, kBackgroundEvent);
        EXPECT_EQ(events[0].data, c.background);
        if (c.backInTheGame) {
            EXPECT_EQ(events[1].name, kReturnEvent);
            EXPECT_FALSE(events[1].data.has_value());
        }
    }
}

TEST_F(ActionLogTest, OneReporterSurvivesSceneLoadsAndALaterCopyRemovesItself) {
    ASSERT_TRUE(ActionLog::instance);
    ActionLog* first = ActionLog::instance.get();
    EXPECT_EQ(reporters(), 1);
    Engine::get().loadScene("ActionLogSceneB");
    driver_->frames(2);
    // Comparing addresses shows that the first reporter was kept; the count alone would also
    // accept a replacement.
    EXPECT_EQ(ActionLog::instance.get(), first);
    EXPECT_EQ(reporters(), 1);

    // A copy made by hand goes away and does not report twice.
    Engine::get().createObject("Copy")->addComponent<ActionLog>();
    driver_->frames(1);
    EXPECT_EQ(reporters(), 1);
    driver_->applicationPause(true);
    // The logged level is still -1 from SetUp, so one reporter sends exactly one event; a second
    // reporter would make it two.
    EXPECT_EQ(Analytics::takeEvents().size(), 1u);
}

TEST_F(ActionLogTest, ActionsAreSentWithTheirDataOrWithoutAny) {
    ActionLog::report(kWonGameEvent);
    ActionLog::report(kAdEvent, {{kAdShownField, "UI"}});
    std::vector<AnalyticsEvent> events = Analytics::takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, kWonGameEvent);
    // An event reported without data holds no map at all, rather than an empty one.
    EXPECT_FALSE(events[0].data.has_value());
    EXPECT_EQ(events[1].name, kAdEvent);
    EXPECT_EQ(events[1].data, (Data{{kAdShownField, "UI"}}));
}

TEST(ActionLogTimeTest, TimesAreWrittenWithTwoDigitFields) {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    // Month 11 is December, and the second 0 must come out padded as 00.
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 0;
    EXPECT_EQ(ActionLog::formatTime(t), "2027-12-31 23:59:00");
}

}  // namespace
}  // namespace zs::test
