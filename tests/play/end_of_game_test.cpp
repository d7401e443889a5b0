/*
 * Plays whole games through the headless driver and checks what happens once the clock is won or
 * has run out, and while it is paused. A test sets up a board, changes the shared clock or pieces,
 * then advances simulated time in small steps to pin down when panels and pieces switch. Play
 * state, clock, score and scene live in global instances, so the order of steps matters: state is
 * read right after the step that should change it.
 */
#include "board_fixture.h"
#include "modes/goal_slot.h"
#include "modes/level_setup.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class EndOfGameTest : public BoardTest {
protected:
    // Pieces on the board whose face has played the grey-out clip.
    int greyed() {
        int n = 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (played(object(x, y), kDisableClip)) ++n;
        return n;
    }
};

TEST_F(EndOfGameTest, WinGreysAllButTheStarHidesThePiecesAndOpensThePanel) {
    startBoard(1);
    spawner().makeStar({3, 8});
    d().frames(1);
    gc().hourglassOffer->setActive(true);
    clock().win();
    EXPECT_EQ(session().playState, PlayState::Won);
    EXPECT_FALSE(gc().hourglassOffer->activeSelf());
    EXPECT_TRUE(gc().inputBlocker->activeSelf());
    EXPECT_EQ(greyed(), kBoardWidth * kBoardHeight - 1);
    EXPECT_FALSE(played(object(3, 8), kDisableClip));
    // The two steps bracket the moment the pieces are hidden: still shown 0.35 s after the win,
    // gone by 0.45 s.
    d().seconds(0.35f);
    EXPECT_TRUE(spawner().pieceParent->activeSelf());
    d().seconds(0.1f);
    EXPECT_FALSE(spawner().pieceParent->activeSelf());
    // These steps add up to 1.35 s and 1.45 s since the win, so the panel has to open between the
    // two.
    d().seconds(0.9f);
    EXPECT_FALSE(clock().winPanel->activeSelf());
    d().seconds(0.1f);
    EXPECT_TRUE(clock().winPanel->activeSelf());
    // Nothing scores once the game is won, and the back key does nothing.
    int score = CurrentGame::instance->score;
    fx().addScore({0, 0, 0}, nullptr, false);
    d().back();
    EXPECT_EQ(CurrentGame::instance->score, score);
    EXPECT_EQ(session().playState, PlayState::Won);
}

TEST_F(EndOfGameTest, ClockOutGreysEveryPieceAndOpensTheLossPanel) {
    startBoard(1);
    clock().timeLeft = 0.5f;
    CurrentGame::instance->score = 120;
    // The clock runs out about 0.05 s before this step ends, which puts the loss panel's opening
    // roughly 0.75 to 0.85 s after the loss.
    d().seconds(0.55f);
    EXPECT_EQ(session().playState, PlayState::Lost);
    EXPECT_EQ(greyed(), kBoardWidth * kBoardHeight);
    EXPECT_EQ(fx().scoreText->text, "120");
    d().seconds(0.7f);
    EXPECT_FALSE(clock().lossPanel->activeSelf());
    d().seconds(0.1f);
    EXPECT_TRUE(clock().lossPanel->activeSelf());
    // A refill after the end lets pieces fall but adds none.
    piece(0, 8)->startDestruction();
    // Slot (0, 8) is in the top row, where no piece can fall in from above, so it stays empty only
    // if the refill creates nothing.
    gc().requestRefill();
    d().seconds(1);
    EXPECT_EQ(piece(0, 8), nullptr);
}

// Pieces still breaking when the clock runs out would complete the last
// goal a moment later: the lost game stays lost, the goal counts nothing
// more and the win panel never opens, not even for a later win call.
TEST_F(EndOfGameTest, GoalsCompletedAfterTheClockRanOutWinNothing) {
    mapOverride("1", fullMap());
    ResourceStore::shared().setOverride(
        kGoalTableAsset,
        "id,condition1,condition2,condition3,condition4,condition5,time\n"
        "1,5C3,,,,,0\n2,5C3,,,,,270\n");
    // Level 1 takes its goal, three of code 5, from the first row and its 270 s clock from the
    // second.
    start(kPlayScene, 1);
    untilPlaying();
    d().seconds(1.5f);
    layout({{0, 0, 5}, {1, 0, 5}, {2, 0, 5}});
    GoalSlot& goal = *LevelSetup::instance->goalSlots.at(0);
    ASSERT_EQ(goal.type, 5);
    ASSERT_EQ(goal.counted, 0);
    // With 0.05 s left, the three breaks start before the loss and are still unfinished when it
    // comes.
    clock().timeLeft = 0.05f;
    for (int x = 0; x < 3; ++x) piece(x, 0)->startDestruction();
    d().seconds(0.1f);
    ASSERT_EQ(session().playState, PlayState::Lost);
    d().seconds(3);
    clock().win();
    d().seconds(2);
    EXPECT_EQ(session().playState, PlayState::Lost);
    EXPECT_EQ(goal.counted, 0);
    EXPECT_TRUE(clock().lossPanel->activeSelf());
    EXPECT_FALSE(clock().winPanel->activeSelf());
}

TEST_F(EndOfGameTest, WinPanelButtonsLeaveForTheMapOrHome) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (Case c : {Case{"WinNextButton", kMapScene}, Case{"WinHomeButton", kHomeScene}}) {
        SCOPED_TRACE(c.button);
        startBoard(1);
        clock().win();
        d().seconds(1.5f);
        ASSERT_TRUE(d().click(c.button));
        d().frames(2);
        EXPECT_EQ(Engine::get().sceneName(), c.scene);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        // The next case opens a scene of its own, so the driver and then the engine are reset
        // here.
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(EndOfGameTest, PausedBoardIgnoresTouchesAndResumesWhereItWas) {
    startBoard(1);
    // Moving the 5 from (3, 0) to (2, 0) completes 5 5 5 in columns 0 to 2, so an accepted drag
    // shows at (0, 0).
    layout({{0, 0, 5}, {1, 0, 5}, {3, 0, 5}});
    ASSERT_TRUE(d().click("PauseButton"));
    EXPECT_TRUE(clock().pausePanel->activeSelf());
    float held = clock().timeLeft;
    drag(3, 0, 2, 0);
    d().seconds(2);
    EXPECT_EQ(type(0, 0), 5);
    EXPECT_FLOAT_EQ(clock().timeLeft, held);
    ASSERT_TRUE(d().click("ResumeButton"));
    drag(3, 0, 2, 0);
    EXPECT_EQ(piece(0, 0), nullptr);
}

}  // namespace
}  // namespace zs::test
