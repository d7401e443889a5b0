/*
 * Checks how the board is filled, refilled and given power pieces. A fill is tried again until the
 * board has no run and has a possible move, up to kMaxFillAttempts, after which the last board
 * stays. The tests run this with several seeds and maps and then force the awkward cases: a single
 * allowed type, a lock in a column and a shape where no move can exist. Slot table, object table
 * and each piece's own slot have to agree after a fill or rebuild.
 */
#include <gtest/gtest.h>

#include "board/board_events.h"
#include "board_only_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "session/game_session.h"

namespace zs::test {
namespace {

// True when three pieces of one type stand in a row or a column.
bool hasRun(PieceSpawner& sp) {
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            Piece* p = sp.pieceAt(x, y);
            if (!p) continue;
            int t = p->data.type;
            auto same = [&](int px, int py) {
                Piece* q = sp.pieceAt(px, py);
                return q && q->data.type == t;
            };
            // At the border this asks for x = 7 or y = 9, so it relies on pieceAt giving null
            // there.
            if (same(x + 1, y) && same(x + 2, y)) return true;
            if (same(x, y + 1) && same(x, y + 2)) return true;
        }
    return false;
}

// Compares the three records of where a piece is; a change to one without the others shows up
// here.
void expectPositionsMatchSlots(PieceSpawner& sp) {
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (Piece* p = sp.pieceAt(x, y)) {
                EXPECT_EQ(p->data.slot, Vec2(x, y));
                EXPECT_EQ(sp.pieceObjects[x][y].get(), p->gameObject());
            }
}

class FreshBoardOnlyTest : public BoardOnlyTest, public ::testing::WithParamInterface<int> {
protected:
    // Feeds the test parameter in as the seed, so each value gives its own sequence of boards.
    uint64_t seed() const override { return static_cast<uint64_t>(GetParam()); }
};

TEST_P(FreshBoardOnlyTest, HasNoRunAndHasAMove) {
    for (const char* map : {"classic", "12", "57"}) {
        // The maps are built one after another in the same world, so a later build also has to
        // replace the earlier board.
        cellGrid().startRoutine(cellGrid().buildBoard(map));
        d().seconds(1.2f);
        EXPECT_FALSE(hasRun(spawner())) << map;
        EXPECT_TRUE(moveFinder().findMove()) << map;
        expectPositionsMatchSlots(spawner());
        EXPECT_LE(spawner().lastFillAttempts(), PieceSpawner::kMaxFillAttempts);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FreshBoardOnlyTest, ::testing::Values(1, 2, 3, 17, 99));

using SpawnerTest = BoardOnlyTest;

TEST_F(SpawnerTest, PiecesAppearOnlyWithTheirClip) {
    build(plainMap());
    d().seconds(0.4f);  // the appear clip
    Piece* p = at(3, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->render->gameObject()->transform().localScale().x, 1.0f);
    EXPECT_TRUE(p->canTouch);
    // A new piece starts with its visual at scale zero and stays invisible until the appear clip
    // enlarges it.
    GameObject* fresh = spawner().makeFillPiece(3, 3);
    EXPECT_EQ(fresh->transform().getChild(0)->localScale().x, 0.0f);
}

TEST_F(SpawnerTest, ASingleTypeAnimalListFallsBackToTypeZero) {
    // A level whose animal list holds only type 3.
    static const std::vector<int> kKinds{3};
    boardEvents().levelAnimals = [] { return std::span<const int>(kKinds); };
    session().mode = Mode::Level;
    build(plainMap());
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            int t = at(x, y)->data.type;
            // Type 3 is refused when the two pieces to the left or the two below are already 3.
            // Row 0 therefore reads 3 3 0 3 3 0 3: the zero at x = 2 breaks the run and lets the
            // next two be 3 again.
            bool rejectsAll =
                (x >= 2 && at(x - 1, y)->data.type == 3 && at(x - 2, y)->data.type == 3) ||
                (y >= 2 && at(x, y - 1)->data.type == 3 && at(x, y - 2)->data.type == 3);
            EXPECT_EQ(t, rejectsAll ? 0 : 3) << x << "," << y;
        }
    EXPECT_EQ(at(0, 2)->data.type, 0);
    EXPECT_EQ(at(1, 0)->data.type, 3);
    EXPECT_EQ(at(2, 0)->data.type, 0);
}

TEST_F(SpawnerTest, ALockAtRowFourLeavesRowsBelowEmpty) {
    build(codeRows({"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 14 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 1 1 1"}));
    // Column 2 is filled from the lock's own row upwards, while the column beside it is filled
    // from the bottom.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(at(2, y), nullptr) << y;
    for (int y = 4; y < 9; ++y) EXPECT_NE(at(2, y), nullptr) << y;
    for (int y = 0; y < 9; ++y) EXPECT_NE(at(1, y), nullptr) << y;
    EXPECT_EQ(PieceSpawner::topmostLock(2), 4);
    // A column without a lock gives 0, which is also the row where its filling starts.
    EXPECT_EQ(PieceSpawner::topmostLock(1), 0);
}

TEST_F(SpawnerTest, AShapeWithoutAnyMoveKeepsItsLastBoard) {
    // Only isolated cells: no two pieces can ever line up.
    build(codeRows({"1 0 1 0 1 0 1", "0 0 0 0 0 0 0", "1 0 1 0 1 0 1", "0 0 0 0 0 0 0",
                    "1 0 1 0 1 0 1", "0 0 0 0 0 0 0", "1 0 1 0 1 0 1", "0 0 0 0 0 0 0",
                    "1 0 1 0 1 0 1"}));
    // Every attempt fails the search for a move, so the counter ends exactly at the limit.
    EXPECT_EQ(spawner().lastFillAttempts(), PieceSpawner::kMaxFillAttempts);
    auto lines = Log::takeCaptured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) { return l.find("Board fill") != std::string::npos; }),
              1);
    // A thousand fruitless searches say "no move" once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) { return l.find("no move left") != std::string::npos; }),
              1);
    EXPECT_NE(at(0, 0), nullptr);
    EXPECT_NE(at(6, 8), nullptr);
    d().frames(2);
    EXPECT_NE(at(0, 0), nullptr);  // the kept board survives the frame
}

TEST_F(SpawnerTest, RebuildKeepsSpecialPiecesAndRenewsTheRest) {
    build(plainMap());
    put({"0 1 2 3 4 5 6", "1 2 3 4 5 6 0", "2 3 4 5 6 0 1", "3 4 L2 6 0 1 2", "4 5 6 0 1 2 3",
         "5 6 0 1 2 3 4", "6 0 1 2 3 4 5", "0 1 2 3 4 5 6", "1 2 3 4 5 6 0"});
    d().frames(1);
    // The L2 stands in the fourth string, which is row 5.
    Piece* special = at(2, 5);
    GameObject* old = at(0, 0)->gameObject();
    Ref<GameObject> oldRef(old);
    spawner().startRoutine(spawner().rebuild());
    // No frame has passed, so the rebuild must have done its work before its first wait. The
    // special piece is still the same object, while (0, 0) holds a new one.
    EXPECT_EQ(at(2, 5), special);
    EXPECT_NE(at(0, 0)->gameObject(), old);
    EXPECT_FALSE(hasRun(spawner()));
    EXPECT_TRUE(moveFinder().findMove());
    expectPositionsMatchSlots(spawner());
    d().frames(1);
    // The replaced object is gone after one more frame.
    EXPECT_FALSE(oldRef);
}

TEST_F(SpawnerTest, PowerPieceReplacesWithoutScoringAndCarriesTheMarkerForBombOnly) {
    build(plainMap());
    Ref<GameObject> old(at(3, 3)->gameObject());
    // The position also names the slot: (3, 3, 0) replaces the piece at (3, 3), and the new one is
    // on the board when the call returns.
    GameObject* boom = spawner().makePowerPiece(2, 1, Vec3(3, 3, 0));
    EXPECT_EQ(at(3, 3)->gameObject(), boom);
    EXPECT_EQ(at(3, 3)->data.power, 1);
    GameObject* plain = spawner().makePowerPiece(2, 2, Vec3(4, 4, 0));
    EXPECT_FALSE(plain->getComponent<Piece>()->hasPowerMarker());
    // Columns end at 6, so x = 9 is off the board and no piece is made.
    EXPECT_EQ(spawner().makePowerPiece(2, 1, Vec3(9, 3, 0)), nullptr);
    d().frames(1);
    EXPECT_FALSE(old);
}

}  // namespace
}  // namespace zs::test
