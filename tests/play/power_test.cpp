/*
 * Drives the power effects of a running board and checks which slots they leave empty: blasts of
 * marked pieces, the row clear, the random clear, bonus powers and the energy cast. A test starts
 * a board in mode 0 or 1, in some cases from a changed map, then marks a piece or calls the
 * controller directly. Blasts and casts run on delays, so their tests step the driver's clock
 * before they read the grid, while the clears and bonus powers are read right after the call.
 */
#include "board/cell.h"
#include "board/cell_grid.h"
#include "board_fixture.h"
#include "play/timer_update.h"

namespace zs::test {
namespace {

class PowerTest : public BoardTest {
protected:
    void mark(int x, int y) {
        Piece* p = piece(x, y);
        ASSERT_NE(p, nullptr);
        // Enchant takes the object of the piece's first child, so the piece must already have one.
        // A failed ASSERT returns from mark only; the calling test runs on.
        fx().Enchant(p->transform().getChild(0)->gameObject());
        ASSERT_TRUE(p->hasPowerMarker());
    }
    int markedPieces() {
        int n = 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (Piece* p = piece(x, y); p && p->hasPowerMarker()) ++n;
        return n;
    }
    bool empty(int x, int y) { return piece(x, y) == nullptr; }
};

TEST_F(PowerTest, MarkedPieceInTheCornerBlastsOnlyItsThreeNeighbours) {
    startBoard(0);
    mark(0, 0);
    piece(0, 0)->startDestruction();
    d().seconds(0.2f);
    // The extra frame gives a blast due at 0.2 s some margin before the slots are read.
    d().frames(1);
    for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {1, 1}}) EXPECT_TRUE(empty(x, y)) << x << y;
    // These slots lie two columns or two rows from the corner and bound the blast, which reaches
    // one slot each way, diagonals included.
    for (auto [x, y] : {std::pair{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}})
        EXPECT_FALSE(empty(x, y)) << x << y;
}

TEST_F(PowerTest, MarkedNeighboursChainAndTheStarSurvivesTheBlast) {
    startBoard(1);
    // (2,5) touches (3,4) at a corner, so the star lies inside the first blast, but two columns
    // from (4,4) and so outside the second.
    spawner().makeStar({2, 5});
    d().frames(1);
    mark(3, 4);
    mark(4, 4);
    piece(3, 4)->startDestruction();
    d().seconds(0.2f);
    d().frames(1);
    // The first blast took (4,4) and everything around (3,4) but the star.
    EXPECT_TRUE(empty(4, 4));
    EXPECT_TRUE(empty(2, 3));
    EXPECT_EQ(type(2, 5), piece::kStar);
    // Two columns from (3,4): still filled, so the blast of (4,4) has not gone off yet.
    EXPECT_FALSE(empty(5, 4));
    d().seconds(0.2f);
    d().frames(1);
    // The second blast, 0.2 s later, reached one column further.
    for (int y : {3, 4, 5}) EXPECT_TRUE(empty(5, y)) << y;
    EXPECT_FALSE(empty(6, 4));
    EXPECT_EQ(type(2, 5), piece::kStar);
}

TEST_F(PowerTest, BlastHitsLayeredPiecesInsteadOfDestroyingThem) {
    std::vector<std::string> map = fullMap();
    // The map lists its rows from the top, so row y is string 8 - y and the number at position x
    // belongs to column x.
    map[8 - 0] = "1 3 1 1 1 1 1";  // a layered piece at (1,0)
    startBoard(1, map);
    ASSERT_EQ(type(1, 0), 103);
    setType(0, 1, piece::kSpecialBase);  // type 100 goes like any piece
    Ref<GameObject> layered(object(1, 0));
    mark(0, 0);
    piece(0, 0)->startDestruction();
    d().seconds(0.2f);
    d().frames(1);
    // The same object with its type one lower, 103 to 102, shows that the blast counted as a
    // single hit.
    EXPECT_EQ(object(1, 0), layered.get());
    EXPECT_EQ(type(1, 0), 102);
    EXPECT_TRUE(empty(0, 1));
    EXPECT_TRUE(empty(1, 1));
}

TEST_F(PowerTest, TimePieceAddsTimeAndExplodesThroughItsClockMarker) {
    startBoard(1);
    timer().update->setEnabled(false);  // only the bonus moves the clock
    timer().GameTime = 100;
    Piece* p = piece(3, 4);
    p->data.power = GameController::TIME;
    fx().Clock(p->gameObject());
    ASSERT_TRUE(p->hasPowerMarker());
    p->startDestruction();
    gc().dropjewel();
    d().seconds(0.2f);
    d().frames(1);
    EXPECT_TRUE(empty(2, 3));
    EXPECT_TRUE(empty(4, 5));
    d().seconds(0.5f);
    // With the timer's own update off, the 0.7 s waited take nothing away, and the difference from
    // 100 is the bonus alone: 22.
    EXPECT_FLOAT_EQ(timer().GameTime, 122);
}

TEST_F(PowerTest, RowClearKeepsThePieceOnIceAndBreaksTheIce) {
    std::vector<std::string> map = fullMap();
    map[8 - 3] = "1 1 15 1 1 1 1";  // ice at (2,3)
    startBoard(1, map);
    CellGrid& cellGrid = *CellGrid::instance;
    ASSERT_EQ(cellGrid.effectAt(2, 3), 5);
    Ref<GameObject> iced(object(2, 3)), self(object(0, 3));
    // The piece at the given slot (0,3) stays, and the iced one gives up its ice instead of
    // itself. The others leave the grid within the call, so no time is stepped before the checks.
    gc().PDestroyRow(0, 3);
    EXPECT_EQ(cellGrid.effectAt(2, 3), 0);
    EXPECT_EQ(object(2, 3), iced.get());
    EXPECT_EQ(object(0, 3), self.get());
    for (int x : {1, 3, 4, 5, 6}) EXPECT_TRUE(empty(x, 3)) << x;
}

TEST_F(PowerTest, RandomClearAfterARunOfFour) {
    std::vector<std::string> map = fullMap();
    map[8 - 1] = "1 15 1 1 1 1 1";
    map[8 - 5] = "1 1 1 1 1 15 1";
    struct Case {
        int mode;
        int icedAfter;
    };
    // The map has two iced cells. One call in mode 1 frees one of them and leaves 1, while mode 0
    // leaves both. Either cell may be the one picked, so the remaining ones are summed.
    for (Case c : {Case{1, 1}, Case{0, 2}}) {
        SCOPED_TRACE(c.mode);
        startBoard(c.mode, map);
        CellGrid& cellGrid = *CellGrid::instance;
        gc().DestroyRandom();
        int iced = (cellGrid.effectAt(1, 1) == 5) + (cellGrid.effectAt(5, 5) == 5);
        EXPECT_EQ(iced, c.icedAfter);
        // Every call asks for a refill.
        EXPECT_TRUE(drop().enabled());
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(PowerTest, RandomClearWithTheStarPlacedTakesAPieceUnderIt) {
    startBoard(1);
    gc().isShowStar = true;
    gc().dropjewel();
    d().seconds(0.6f);
    ASSERT_TRUE(gc().isStar);
    Piece* star = gc().JewelStar.get();
    ASSERT_NE(star, nullptr);
    // Placed on the top row.
    EXPECT_EQ(star->slotY(), 8);
    int x = star->slotX();
    gc().DestroyRandom();
    int gaps = 0;
    // The piece may come from any row under the star, so the gaps are counted over rows 0 to 7. No
    // frame has passed since the call that could refill them.
    for (int y = 0; y < 8; ++y) gaps += empty(x, y);
    EXPECT_EQ(gaps, 1);
    EXPECT_EQ(type(x, 8), piece::kStar);
}

TEST_F(PowerTest, BonusPowerGoesToPlainPiecesOffEffectCells) {
    std::vector<std::string> map = fullMap();
    map[8 - 2] = "15 15 15 15 15 15 15";
    startBoard(1, map);
    for (int i = 0; i < 10; ++i) gc().AddBonusPower();
    int powered = 0;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Piece* p = piece(x, y);
            if (!p || p->data.power == 0) continue;
            EXPECT_NE(y, 2);
            EXPECT_TRUE(p->data.power == GameController::ROW_LIGHTING ||
                        p->data.power == GameController::COLLUMN_LIGHTING);
            ++powered;
        }
    // Ten calls give ten powered pieces, so none picked a piece that already had a power; one
    // repeat would leave 9.
    EXPECT_EQ(powered, 10);
}

TEST_F(PowerTest, FullTankMarksOnePieceAndEmpties) {
    startBoard(1);
    fx().Energy->fillAmount = 1;
    fx().EnergyStack = 0.05f;
    fx().EnergyInc(false);
    // The marker is placed 1 s after the cast starts.
    d().seconds(0.9f);
    EXPECT_EQ(fx().castCount, 1);
    EXPECT_EQ(markedPieces(), 0);
    d().seconds(0.2f);
    EXPECT_EQ(markedPieces(), 1);
    // At 1.1 s the marker is already on its piece while the tank still reads full; it drains
    // during the next two seconds.
    EXPECT_FLOAT_EQ(fx().Energy->fillAmount, 1.0f);
    d().seconds(2);
    EXPECT_LT(fx().Energy->fillAmount, 0.05f);
    EXPECT_EQ(markedPieces(), 1);
}

TEST_F(PowerTest, CastWithoutATargetKeepsTheTankFullUntilAPieceIsDestroyed) {
    startBoard(1);
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) mark(x, y);
    // Drops what was logged during the setup, so that the count below covers the cast alone.
    Log::takeCaptured();
    fx().Energy->fillAmount = 1;
    fx().EnergyStack = 0.05f;
    fx().EnergyInc(false);
    d().seconds(3);
    EXPECT_FLOAT_EQ(fx().Energy->fillAmount, 1.0f);
    EXPECT_EQ(fx().castCount, 1);
    int lines = 0;
    for (auto& l : Log::takeCaptured())
        if (l.find("no piece can take the energy marker") != std::string::npos) ++lines;
    // One line and one cast in three seconds: the full tank does not try again each frame.
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace zs::test
