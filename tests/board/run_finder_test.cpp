/*
 * These tests lay out small boards by hand and check how a piece finds the equal pieces around it,
 * including the order of the list it returns. Each test builds the map first, then puts the piece
 * types, then asks a piece through at(x, y). Rows of text run from the top, y = 8, down to y = 0.
 * The filler rows shift by one type from row to row, so that the 0s are the only pieces that can
 * line up.
 */
#include <gtest/gtest.h>

#include "board/cell.h"
#include "board/piece_motion.h"
#include "board_only_fixture.h"

namespace zs::test {
namespace {

using RunFinderTest = BoardOnlyTest;

// Keeps the order of the list, since the tests compare order as well as content. Each entry is
// dereferenced, so it must point to a real piece.
std::vector<Vec2> slots(const std::vector<Piece*>& list) {
    std::vector<Vec2> out;
    for (Piece* p : list) out.push_back(p->data.slot);
    return out;
}

TEST_F(RunFinderTest, AnLOfThreeAndThreeGivesFivePieces) {
    build(plainMap());
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "6 1 2 0 0 0 6", "1 2 3 0 5 6 1", "2 3 4 0 6 1 2", "3 4 5 6 1 2 3"});
    // P at (3, 3): the row (4, 3), (5, 3) and the column (3, 2), (3, 1).
    auto list = at(3, 3)->runPieces();
    EXPECT_EQ(slots(list), (std::vector<Vec2>{{5, 3}, {4, 3}, {3, 3}, {3, 2}, {3, 1}}));
}

TEST_F(RunFinderTest, ARowOfFiveListsTheRightPartFirstFromTheFarEnd) {
    build(plainMap());
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "0 0 0 0 0 2 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    auto list = at(2, 3)->runPieces();
    // The row from right to left, then the piece itself.
    EXPECT_EQ(slots(list), (std::vector<Vec2>{{4, 3}, {3, 3}, {1, 3}, {0, 3}, {2, 3}}));
}

TEST_F(RunFinderTest, TwoAndTwoNeverJoinIntoARun) {
    build(plainMap());
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 0 2 3 4", "5 6 0 0 3 4 5",
         "6 1 2 1 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    // The piece has one equal neighbour on its left and one above. Each line holds two pieces, one
    // short of a run, and the two lines are not added up to three. The list is then just the piece
    // itself.
    Piece* p = at(3, 4);
    EXPECT_TRUE(p->rowRun(p->data.slot, 0).empty());
    EXPECT_TRUE(p->columnRun(p->data.slot, 0).empty());
    EXPECT_EQ(p->runPieces().size(), 1u);
}

TEST_F(RunFinderTest, EffectsHolesAndGapsEndAScan) {
    build(codeRows({"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 1 1 1", "1 0 1 1 1 1 1", "1 1 1 1 15 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 1 1 1"}));
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "0 # 0 0 . 0 6", "1 2 0 0 0 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    // Row 2: (2..4, 2) are 0 but (4, 2) is iced.
    Piece* p = at(3, 2);
    EXPECT_TRUE(p->rowRun(p->data.slot, 0).empty());
    // Row 3: a hole at (1, 3) and a gap at (4, 3).
    Piece* q = at(2, 3);
    // The 0 at (0, 3) lies behind the hole and the one at (5, 3) behind the gap, so neither is
    // reached; only (3, 3) counts.
    EXPECT_EQ(q->sameLeft(q->data.slot, 0).size(), 0u);
    EXPECT_EQ(q->sameRight(q->data.slot, 0).size(), 1u);
    // Once the ice is gone the piece on it checks itself.
    cellGrid().cellAt(4, 2)->removeEffect();
    // The result is 2 for a row of three, because the asking piece is not in the list unless it is
    // passed as the third argument.
    EXPECT_EQ(at(3, 2)->rowRun(Vec2(3, 2), 0).size(), 2u);
}

TEST_F(RunFinderTest, TheSwapTestSkipsThePiecesOwnSlot) {
    build(plainMap());
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 0 4 0 0",
         "6 1 2 1 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    Piece* a = at(3, 4);  // type 0, asked for (4, 4)
    // Seen from (4, 4), the left neighbour is the asking piece itself at (3, 4). Counting it would
    // make a piece match its own old place.
    EXPECT_TRUE(a->sameLeft(Vec2(4, 4), 0).empty());
    EXPECT_EQ(slots(a->sameRight(Vec2(4, 4), 0)), (std::vector<Vec2>{{5, 4}, {6, 4}}));
    EXPECT_EQ(a->rowRun(Vec2(4, 4), 0, a).size(), 3u);
}

TEST(joinRuns, ReversesTheFirstListAndPutsTheBonusBetween) {
    // Made-up addresses are enough here because joinRuns only moves pointers about; nothing may
    // dereference them.
    std::vector<Piece*> a{reinterpret_cast<Piece*>(1), reinterpret_cast<Piece*>(2)};
    std::vector<Piece*> b{reinterpret_cast<Piece*>(3)};
    auto* bonus = reinterpret_cast<Piece*>(9);
    EXPECT_EQ(PieceMotion::joinRuns(a, b, bonus), (std::vector<Piece*>{a[1], a[0], bonus, b[0]}));
    EXPECT_EQ(PieceMotion::joinRuns(a, b), (std::vector<Piece*>{a[1], a[0], b[0]}));
    EXPECT_EQ(a.size(), 2u);
}

TEST_F(RunFinderTest, CrossingTiesChooseTheEarlierEntry) {
    build(plainMap());
    // A plus sign of 0s: every arm piece sees 3, the centre sees 5; the
    // two rows of three in the corner tie.
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "6 1 2 3 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "0 0 0 6 1 2 3"});
    auto row = at(1, 0)->runPieces();
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(Piece::pickCrossing(row), row[0]);
    row[1]->checked = true;  // a checked entry counts the whole list
    EXPECT_EQ(Piece::pickCrossing(row), row[0]);
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 0 1 2 3 4", "5 6 0 2 3 4 5",
         "6 0 0 0 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    // The list is (3, 3), (2, 3), (1, 3). The middle entry wins by count, not by place: two more
    // 0s above (2, 3) give it 5 against 3 for the row's ends.
    auto arm = at(1, 3)->runPieces();  // row (1..3, 3) seen from its left end
    ASSERT_EQ(arm.size(), 3u);
    EXPECT_EQ(Piece::pickCrossing(arm)->data.slot, Vec2(2, 3));
}

TEST_F(RunFinderTest, TheStarNeverFormsRuns) {
    build(plainMap());
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "6 1 2 3 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "S S S 6 1 2 3"});
    at(1, 0)->checkRuns();
    EXPECT_FALSE(at(1, 0)->checked);
}

}  // namespace
}  // namespace zs::test
