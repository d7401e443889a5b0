/*
 * Starts the play scene and checks the state in which it hands the board to the player: the right
 * map was read, a move exists, and input stays blocked until play begins. Map overrides must be in
 * place before start, which reads them while it builds the board. Each loop pass drops the driver
 * and resets the engine, so that the next start is a fresh one.
 */
#include "board/cell_grid.h"
#include "board_fixture.h"
#include "play/move_finder.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class StartUpTest : public BoardTest {};

TEST_F(StartUpTest, LevelModeReadsTheRecordsMapAndClassicModeTheClassicMap) {
    std::vector<std::string> holed = fullMap();
    holed[8 - 4] = "1 1 1 0 1 1 1";  // a hole at (3,4)
    mapOverride("12", holed);
    struct Case {
        int mode;
        bool hole;
    };
    // Both cases ask for level 12, so the mode alone decides whether the overridden map with the
    // hole is used.
    for (Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.mode);
        start(kPlayScene, c.mode, 12);
        untilPlaying();
        CellGrid& cellGrid = *CellGrid::instance;
        EXPECT_EQ(!cellGrid.cellObjects[3][4], c.hole);
        EXPECT_EQ(piece(3, 4) == nullptr, c.hole);
        // (3,3) lies right under the hole and is still filled at the start.
        EXPECT_NE(piece(3, 3), nullptr);
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(StartUpTest, TheFirstBoardOfALevelHasAMoveWithItsSpecialPiecesInPlace) {
    // Level starts whose special pieces took the fill's only move away: the
    // no-move notice came up 1.1 s after play was unlocked.
    struct Case {
        int level;
        uint64_t seed;
    };
    const Case cases[] = {{11, 10}, {24, 1}, {24, 3}, {24, 4},  {24, 8}, {40, 4},  {43, 8},
                          {60, 4},  {64, 3}, {74, 3}, {74, 9},  {75, 8}, {79, 10}, {82, 6},
                          {83, 6},  {89, 1}, {93, 9}, {93, 10}, {96, 6}};
    // The seed fixes the random fill, so each of these starts can be repeated exactly.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed));
        start(kPlayScene, 1, c.level, c.seed);
        untilPlaying();
        int special = 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (type(x, y) >= piece::kSpecialBase) ++special;
        // Guards the case itself: without special pieces it would not test what they do to the
        // moves.
        EXPECT_GT(special, 0);
        EXPECT_TRUE(MoveFinder::instance->findMove());
        bool blocked = false;
        for (int frame = 0; frame < 180; ++frame) {
            d().frames(1);
            // Kept once true, because the panel could open and close again within the 180 frames.
            blocked = blocked || clock().noMovePanel->activeSelf();
        }
        EXPECT_FALSE(blocked);
        EXPECT_EQ(refillLoop().reshuffleCount, 0);
        EXPECT_FALSE(gc().inputBlocker->activeSelf());
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(StartUpTest, PiecesCannotBeSelectedUntilPlayIsUnlocked) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        if (mode == 1) mapOverride("1", fullMap());
        start(kPlayScene, mode, 1);
        int presses = 0;
        // Each pass takes two frames, a press and a release or two idle ones, and the limit of 200
        // ends the loop if play never starts.
        for (int frame = 0; frame < 200 && session().playState != PlayState::Playing; frame += 2) {
            EXPECT_TRUE(gc().inputBlocker->activeSelf());
            if (!piece(3, 3)) {
                d().frames(2);
                continue;
            }
            Vec2 at = screenOf(3, 3);
            d().press(at);
            // The press runs a frame in which play may begin, and from then on a selection is
            // allowed.
            if (session().playState != PlayState::Playing) {
                EXPECT_FALSE(gc().selection);
            }
            d().release(at);
            ++presses;
        }
        // The pieces were shown for about half a second before play began.
        EXPECT_GT(presses, 10);
        ASSERT_EQ(session().playState, PlayState::Playing);
        EXPECT_FALSE(gc().inputBlocker->activeSelf());
        // The last press of the loop may have selected the piece as play began; clearing it makes
        // the next press prove itself.
        gc().selection = nullptr;
        d().press(screenOf(3, 3));
        EXPECT_EQ(gc().selection.get(), object(3, 3));
        driver_.reset();
        Engine::get().reset();
    }
}

}  // namespace
}  // namespace zs::test
