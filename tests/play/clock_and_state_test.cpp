#include "play_fixture.h"

#include "platform/render/camera.h"
#include "platform/ui/widgets.h"
#include "play/timer_update.h"
#include "scenes/play_control_objects.h"

namespace zs::test {
namespace {

// The play controls alone, without a board: clock, pause, end of game.
SceneRegistration controlsOnly("PlayControlsOnly", [] {
    GameObject* cam = Engine::get().createObject("Main Camera");
    Camera::setMain(cam->addComponent<Camera>());
    buildPlayControlObjects();
});

class ClockTest : public PlayTest {};

TEST_F(ClockTest, LevelClockRunsOutAfterItsTimeAndShowsTheLossPanel) {
    clockTable("90");
    start("PlayControlsOnly", 1);
    untilPlaying();
    d().frames(1);
    EXPECT_NEAR(timer().Timebar->fillAmount, 1.0f, 0.01f);
    d().seconds(89.5f);
    EXPECT_EQ(gc().GameState, Timer::PLAYING);
    EXPECT_GT(timer().GameTime, 0.0f);
    d().seconds(0.6f);
    EXPECT_EQ(gc().GameState, Timer::LOST);
    EXPECT_FLOAT_EQ(timer().Timebar->fillAmount, 0.0f);
    EXPECT_TRUE(timer().NoSelect->activeSelf());
    EXPECT_FALSE(timer().LossPanel->activeSelf());
    d().seconds(0.8f);
    EXPECT_TRUE(timer().LossPanel->activeSelf());
}

TEST_F(ClockTest, MissingClockRowGivesTheLevelTwoMinutesAndOneLogLine) {
    ResourceStore::shared().setOverride("ExcelAsset/CheckpointsConditionsExcelData",
                                        "id,condition1,condition2,condition3,condition4,"
                                        "condition5,time\n1,2C22,,,,,0\n");
    start("PlayControlsOnly", 1);
    EXPECT_FLOAT_EQ(timer().GameTime, 120.0f);
    int lines = 0;
    for (auto& l : Log::takeCaptured())
        if (l.find("no clock for level 1") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(ClockTest, ClassicModeHasNoClockAndLostChangesNothing) {
    start("PlayControlsOnly", 0);
    untilPlaying();
    float before = timer().GameTime;
    d().seconds(2);
    EXPECT_FLOAT_EQ(timer().GameTime, before);
    timer().Lost();
    d().seconds(1);
    EXPECT_EQ(gc().GameState, Timer::PLAYING);
    EXPECT_FALSE(timer().LossPanel->activeSelf());
    EXPECT_FALSE(timer().NoSelect->activeSelf());
}

TEST_F(ClockTest, BackKeyPausesAndResumesAndHoldsTheClock) {
    clockTable("90");
    start("PlayControlsOnly", 1);
    untilPlaying();
    d().back();
    EXPECT_EQ(gc().GameState, Timer::PAUSE);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(timer().PauseUI->activeSelf());
    EXPECT_TRUE(gc().NoSelect->activeSelf());
    float held = timer().GameTime;
    d().seconds(5);
    EXPECT_FLOAT_EQ(timer().GameTime, held);
    d().back();
    EXPECT_EQ(gc().GameState, Timer::PLAYING);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(timer().PauseUI->activeSelf());
    EXPECT_FALSE(gc().NoSelect->activeSelf());
    d().seconds(1);
    EXPECT_LT(timer().GameTime, held);
}

TEST_F(ClockTest, BackKeyDuringStartUpKeepsInputLocked) {
    start("PlayControlsOnly", 1);
    d().back();
    d().frames(1);
    EXPECT_EQ(gc().GameState, GameController::STARTING);
    EXPECT_TRUE(gc().NoSelect->activeSelf());
    EXPECT_FALSE(timer().PauseUI->activeSelf());
    // Unlocked 1.5 s (and a frame) after the start.
    d().seconds(1.4f);
    EXPECT_TRUE(gc().NoSelect->activeSelf());
    d().seconds(0.15f);
    EXPECT_EQ(gc().GameState, Timer::PLAYING);
    EXPECT_FALSE(gc().NoSelect->activeSelf());
}

TEST_F(ClockTest, PauseButtonAndResumeButtonWork) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    ASSERT_TRUE(d().click("PauseButton"));
    EXPECT_EQ(gc().GameState, Timer::PAUSE);
    ASSERT_TRUE(d().click("ResumeButton"));
    EXPECT_EQ(gc().GameState, Timer::PLAYING);
}

TEST_F(ClockTest, BackKeyDuringWinOrLossDoesNothing) {
    for (int state : {int(Timer::WIN), int(Timer::LOST)}) {
        SCOPED_TRACE(state);
        start("PlayControlsOnly", 1);
        untilPlaying();
        gc().GameState = state;
        d().back();
        d().frames(1);
        EXPECT_EQ(gc().GameState, state);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(timer().PauseUI->activeSelf());
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(ClockTest, WinClosesTheHourglassOfferAndShowsThePanelLater) {
    start("PlayControlsOnly", 1);
    untilPlaying();
    gc().ShalouUI->setActive(true);
    timer().Win();
    EXPECT_FALSE(gc().ShalouUI->activeSelf());
    EXPECT_EQ(gc().GameState, Timer::WIN);
    EXPECT_TRUE(gc().NoSelect->activeSelf());
    d().seconds(1.3f);
    EXPECT_FALSE(timer().WinPanel->activeSelf());
    d().seconds(0.2f);
    EXPECT_TRUE(timer().WinPanel->activeSelf());
}

TEST_F(ClockTest, NextMarksTheLevelJustPlayedUpTo296) {
    struct Case {
        int level, marker;
    };
    for (Case c : {Case{1, 1}, Case{296, 296}, Case{297, -1}, Case{300, -1}})
        EXPECT_EQ(Timer::nextMapMarker(c.level), c.marker) << c.level;
}

TEST_F(ClockTest, TimeBonusNeverLiftsTheClockAbove270) {
    struct Case {
        float start;
        int frames;
        float expected;
    };
    for (Case c : {Case{260, 9, 269}, Case{260, 10, 270}, Case{265, 30, 270}, Case{100, 30, 122}}) {
        SCOPED_TRACE(c.start);
        start("PlayControlsOnly", 1);
        untilPlaying();
        timer().GameTime = c.start;
        // The clock runs too; pause it so only the bonus moves the time.
        timer().update->setEnabled(false);
        gc().PBonusTime();
        d().frames(c.frames - 1);
        EXPECT_FLOAT_EQ(timer().GameTime, c.expected);
        driver_.reset();
        Engine::get().reset();
    }
}

}  // namespace
}  // namespace zs::test
