/*
 * Runs the play controls in a scene without a board and checks the level clock, pausing, winning,
 * losing and the event slots. Tests put their table overrides in place, start the scene in a mode
 * (1 has a level clock, 0 has none), wait for play to unlock and then let the driver pass time or
 * press keys. Results are read from the session's play state and from which panels are active. A
 * test that starts the scene more than once resets the driver and then the engine in between.
 */
#include "play_fixture.h"
#include "session/game_session.h"

#include "modes/level_setup.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"
#include "play/clock_ticker.h"
#include "play/play_events.h"
#include "scenes/play_control_objects.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

// The play controls alone, without a board: clock, pause, end of game.
SceneRegistration controlsOnly("PlayControlsOnly", [] {
    GameObject* cam = Engine::get().createObject("Main Camera");
    Camera::setMain(cam->addComponent<Camera>());
    buildPlayControlObjects();
});

// Adds nothing to PlayTest; it gives these tests a suite name of their own.
class ClockTest : public PlayTest {};

TEST_F(ClockTest, LevelClockRunsOutAfterItsTimeAndShowsTheLossPanel) {
    // Has to come before start(), because the clock is already set up when the scene has started.
    clockTable("90");
    start("PlayControlsOnly", 1);
    // Full from the start, before the clock's first tick.
    EXPECT_FLOAT_EQ(clock().clockFill->fillAmount, 1.0f);
    untilPlaying();
    d().frames(1);
    // The tolerance of 0.01 allows for 0.9 s of a 90 s clock.
    EXPECT_NEAR(clock().clockFill->fillAmount, 1.0f, 0.01f);
    d().seconds(89.5f);
    EXPECT_EQ(session().playState, PlayState::Playing);
    EXPECT_GT(clock().timeLeft, 0.0f);
    // Takes the total to just over 90 s. The state and the input blocker change at once, while the
    // loss panel follows within the next 0.8 s.
    d().seconds(0.6f);
    EXPECT_EQ(session().playState, PlayState::Lost);
    EXPECT_FLOAT_EQ(clock().clockFill->fillAmount, 0.0f);
    EXPECT_TRUE(clock().inputBlocker->activeSelf());
    EXPECT_FALSE(clock().lossPanel->activeSelf());
    d().seconds(0.8f);
    EXPECT_TRUE(clock().lossPanel->activeSelf());
}

TEST_F(ClockTest, MissingClockRowGivesTheLevelTwoMinutesAndOneLogLine) {
    ResourceStore::shared().setOverride(kGoalTableAsset,
                                        "id,condition1,condition2,condition3,condition4,"
                                        "condition5,time\n1,2C22,,,,,0\n");
    start("PlayControlsOnly", 1);
    EXPECT_FLOAT_EQ(clock().timeLeft, 120.0f);
    // The fallback must be logged once, not on every read of the clock. Other captured lines are
    // ignored.
    int lines = 0;
    for (auto& l : Log::takeCaptured())
        if (l.find("no clock for level 1") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(ClockTest, ClassicModeHasNoClockAndLostChangesNothing) {
    start("PlayControlsOnly", 0);
    untilPlaying();
    float before = clock().timeLeft;
    d().seconds(2);
    EXPECT_FLOAT_EQ(clock().timeLeft, before);
    // Called directly, since without a running clock nothing here would trigger a loss; in mode 0
    // it must leave the state and the panels alone.
    clock().lose();
    d().seconds(1);
    EXPECT_EQ(session().playState, PlayState::Playing);
    EXPECT_FALSE(clock().lossPanel->activeSelf());
    EXPECT_FALSE(clock().inputBlocker->activeSelf());
}

TEST_F(ClockTest, BackKeyPausesAndResumesAndHoldsTheClock) {
    clockTable("90");
    start("PlayControlsOnly", 1);
    untilPlaying();
    d().back();
    EXPECT_EQ(session().playState, PlayState::Paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(clock().pausePanel->activeSelf());
    EXPECT_TRUE(gc().inputBlocker->activeSelf());
    float held = clock().timeLeft;
    // The driver's frames go on during a pause, but at time scale 0 they add no game time, so the
    // clock keeps its value exactly.
    d().seconds(5);
    EXPECT_FLOAT_EQ(clock().timeLeft, held);
    d().back();
    EXPECT_EQ(session().playState, PlayState::Playing);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(clock().pausePanel->activeSelf());
    EXPECT_FALSE(gc().inputBlocker->activeSelf());
    d().seconds(1);
    EXPECT_LT(clock().timeLeft, held);
}

TEST_F(ClockTest, BackKeyDuringStartUpKeepsInputLocked) {
    start("PlayControlsOnly", 1);
    // There is no untilPlaying() before this key, so it arrives while the state is still Starting
    // and must not open the pause panel or release the input lock.
    d().back();
    d().frames(1);
    EXPECT_EQ(session().playState, PlayState::Starting);
    EXPECT_TRUE(gc().inputBlocker->activeSelf());
    EXPECT_FALSE(clock().pausePanel->activeSelf());
    // Unlocked 1.5 s (and a frame) after the start.
    d().seconds(1.4f);
    EXPECT_TRUE(gc().inputBlocker->activeSelf());
    // Together with the 1.4 s before, this passes the 1.5 s mark; the check before it shows that
    // the lock is not released early.
    d().seconds(0.15f);
    EXPECT_EQ(session().playState, PlayState::Playing);
    EXPECT_FALSE(gc().inputBlocker->activeSelf());
}

TEST_F(ClockTest, PauseButtonAndResumeButtonWork) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    // A failed click ends the test here, as the state checks after it would then say nothing about
    // the buttons.
    ASSERT_TRUE(d().click("PauseButton"));
    EXPECT_EQ(session().playState, PlayState::Paused);
    ASSERT_TRUE(d().click("ResumeButton"));
    EXPECT_EQ(session().playState, PlayState::Playing);
}

TEST_F(ClockTest, BackKeyDuringWinOrLossDoesNothing) {
    for (PlayState state : {PlayState::Won, PlayState::Lost}) {
        SCOPED_TRACE(int(state));
        start("PlayControlsOnly", 1);
        untilPlaying();
        // Sets the state directly instead of calling win() or lose(), so no panel or delayed step
        // of theirs takes part.
        session().playState = state;
        d().back();
        d().frames(1);
        EXPECT_EQ(session().playState, state);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(clock().pausePanel->activeSelf());
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(ClockTest, WinClosesTheHourglassOfferAndShowsThePanelLater) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    // Opened by hand so that win() has an offer to close.
    gc().hourglassOffer->setActive(true);
    clock().win();
    EXPECT_FALSE(gc().hourglassOffer->activeSelf());
    EXPECT_EQ(session().playState, PlayState::Won);
    EXPECT_TRUE(gc().inputBlocker->activeSelf());
    // The win panel has to appear between 1.3 s and 1.5 s after the win; input is locked from the
    // start of that wait.
    d().seconds(1.3f);
    EXPECT_FALSE(clock().winPanel->activeSelf());
    d().seconds(0.2f);
    EXPECT_TRUE(clock().winPanel->activeSelf());
}

TEST_F(ClockTest, NextMarksTheLevelJustPlayedUpTo296) {
    struct Case {
        int level, marker;
    };
    // 296 is the last level that gets its own number as marker; from 297 on the result is -1.
    for (Case c : {Case{1, 1}, Case{296, 296}, Case{297, -1}, Case{300, -1}})
        EXPECT_EQ(GameClock::nextMapMarker(c.level), c.marker) << c.level;
}

TEST_F(ClockTest, TimeBonusNeverLiftsTheClockAbove270) {
    struct Case {
        float start;
        int frames;
        float expected;
    };
    // The bonus adds one second per step: 260 after 9 steps is 269, and the 10th reaches the limit
    // of 270. From 265 it stops at 270 as well. From 100 the limit plays no part, and 30 steps
    // give 122 because the bonus itself ends after 22 seconds.
    for (Case c : {Case{260, 9, 269}, Case{260, 10, 270}, Case{265, 30, 270}, Case{100, 30, 122}}) {
        SCOPED_TRACE(c.start);
        start("PlayControlsOnly", 1);
        untilPlaying();
        clock().timeLeft = c.start;
        // The clock runs too; pause it so only the bonus moves the time.
        clock().ticker->setEnabled(false);
        gc().addBonusTime();
        // One frame fewer than the case says, because the call to addBonusTime() already makes the
        // first step.
        d().frames(c.frames - 1);
        EXPECT_FLOAT_EQ(clock().timeLeft, c.expected);
        driver_.reset();
        Engine::get().reset();
    }
}

// Play reaches the game in play and the level setup through slots their
// handlers fill in: once a handler is gone its slot does nothing, and a reset
// clears them all but connects the scene changes again.
TEST_F(ClockTest, SlotsOfGoneHandlersDoNothingAndAResetClearsThem) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    ASSERT_EQ(playEvents().score(), &CurrentGame::instance->score);
    Destroy(CurrentGame::instance->gameObject());
    Destroy(LevelSetup::instance->gameObject());
    // Destroy takes effect with the frame, so the slots are checked after it.
    d().frames(1);
    // The slot is called here and answers null because its handler is gone. The checks after the
    // reset leave out the parentheses and ask whether the slot is filled at all.
    EXPECT_EQ(playEvents().score(), nullptr);
    fx().addScore({0, 0, 0}, nullptr, false);
    clock().queueScore(100);
    d().frames(2);
    // With no game to receive them the points stay queued; they are neither lost nor written
    // through a stale pointer.
    EXPECT_EQ(clock().queuedScore, 100);
    // Winning must still work without the game and the level setup, up to the delayed panel.
    clock().win();
    d().seconds(1.5f);
    EXPECT_TRUE(clock().winPanel->activeSelf());

    driver_.reset();
    Engine::get().reset();
    EXPECT_FALSE(playEvents().score);
    EXPECT_FALSE(playEvents().hitSpecial);
    EXPECT_FALSE(playEvents().tutorialRunning);
    EXPECT_TRUE(playEvents().goHome);
    EXPECT_TRUE(playEvents().goalAnimals);
}

}  // namespace
}  // namespace zs::test
