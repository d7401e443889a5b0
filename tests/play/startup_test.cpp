#include "board/cell_grid.h"
#include "board_fixture.h"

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
    for (Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.mode);
        start("PlayScene", c.mode, 12);
        untilPlaying();
        CellGrid& cellGrid = *CellGrid::instance;
        EXPECT_EQ(!cellGrid.cellObjects[3][4], c.hole);
        EXPECT_EQ(piece(3, 4) == nullptr, c.hole);
        EXPECT_NE(piece(3, 3), nullptr);
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(StartUpTest, PiecesCannotBeSelectedUntilPlayIsUnlocked) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        if (mode == 1) mapOverride("1", fullMap());
        start("PlayScene", mode, 1);
        int presses = 0;
        for (int frame = 0; frame < 200 && gc().GameState != Timer::PLAYING; frame += 2) {
            EXPECT_TRUE(gc().NoSelect->activeSelf());
            if (!piece(3, 3)) {
                d().frames(2);
                continue;
            }
            Vec2 at = screenOf(3, 3);
            d().press(at);
            if (gc().GameState != Timer::PLAYING) {
                EXPECT_FALSE(gc().Pointer);
            }
            d().release(at);
            ++presses;
        }
        // The pieces were shown for about half a second before play began.
        EXPECT_GT(presses, 10);
        ASSERT_EQ(gc().GameState, Timer::PLAYING);
        EXPECT_FALSE(gc().NoSelect->activeSelf());
        gc().Pointer = nullptr;
        d().press(screenOf(3, 3));
        EXPECT_EQ(gc().Pointer.get(), object(3, 3));
        driver_.reset();
        Engine::get().reset();
    }
}

}  // namespace
}  // namespace zs::test
