/*
 * Checks how a piece gathers the equal pieces around it. The board tests build a map, lay pieces
 * from text and question one piece, either through getList or through the narrower scans GetRow,
 * GetCollumn, GetLeft and GetRight. The first string of a board is row 8 and the last is row 0.
 * The scans leave out the asking piece unless it is passed in, while getList includes it. Order
 * matters as well as content, because pickCrossing settles ties by position in the list.
 */
#include <gtest/gtest.h>

#include "board/cell_obj.h"
#include "board/ulti.h"
#include "board_only_fixture.h"

namespace zs::test {
namespace {

using MatchFinderTest = BoardOnlyTest;

// Keeps the order of the list, so the right pieces in a different order still fail the comparison.
std::vector<Vec2> slots(const std::vector<JewelObj*>& list) {
    std::vector<Vec2> out;
    for (JewelObj* p : list) out.push_back(p->jewel.JewelPosition);
    return out;
}

TEST_F(MatchFinderTest, AnLOfThreeAndThreeGivesFivePieces) {
    build(plainMap());
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "6 1 2 0 0 0 6", "1 2 3 0 5 6 1", "2 3 4 0 6 1 2", "3 4 5 6 1 2 3"});
    // P at (3, 3): the row (4, 3), (5, 3) and the column (3, 2), (3, 1).
    auto list = at(3, 3)->getList();
    // The piece stands between its two arms: the row comes first, from its far end inwards, and
    // the column follows, from the piece downwards.
    EXPECT_EQ(slots(list), (std::vector<Vec2>{{5, 3}, {4, 3}, {3, 3}, {3, 2}, {3, 1}}));
}

TEST_F(MatchFinderTest, ARowOfFiveListsTheRightPartFirstFromTheFarEnd) {
    build(plainMap());
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "0 0 0 0 0 2 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    auto list = at(2, 3)->getList();
    // The row from right to left, then the piece itself.
    EXPECT_EQ(slots(list), (std::vector<Vec2>{{4, 3}, {3, 3}, {1, 3}, {0, 3}, {2, 3}}));
}

// The piece at (3, 4) has one equal neighbour on its left, (2, 4), and one above, (3, 5). Each
// line is two long, so neither counts, and getList holds just the piece itself.
TEST_F(MatchFinderTest, TwoAndTwoNeverJoinIntoARun) {
    build(plainMap());
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 0 2 3 4", "5 6 0 0 3 4 5",
         "6 1 2 1 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    JewelObj* p = at(3, 4);
    EXPECT_TRUE(p->GetRow(p->jewel.JewelPosition, 0).empty());
    EXPECT_TRUE(p->GetCollumn(p->jewel.JewelPosition, 0).empty());
    EXPECT_EQ(p->getList().size(), 1u);
}

TEST_F(MatchFinderTest, EffectsHolesAndGapsEndAScan) {
    build(codeRows({"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 1 1 1", "1 0 1 1 1 1 1", "1 1 1 1 15 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 1 1 1"}));
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "0 # 0 0 . 0 6", "1 2 0 0 0 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    // Row 2: (2..4, 2) are 0 but (4, 2) is iced.
    JewelObj* p = at(3, 2);
    // One equal neighbour is left, (2, 2). A row needs two, so the result is empty rather than a
    // list of one.
    EXPECT_TRUE(p->GetRow(p->jewel.JewelPosition, 0).empty());
    // Row 3: a hole at (1, 3) and a gap at (4, 3).
    JewelObj* q = at(2, 3);
    // The one-sided scans apply no minimum length. The hole ends the left one at zero, and the
    // right one takes (3, 3) but never reaches the 0 beyond the gap, at (5, 3).
    EXPECT_EQ(q->GetLeft(q->jewel.JewelPosition, 0).size(), 0u);
    EXPECT_EQ(q->GetRight(q->jewel.JewelPosition, 0).size(), 1u);
    // Once the ice is gone the piece on it checks itself.
    grib().cellAt(4, 2)->RemoveEffect();
    EXPECT_EQ(at(3, 2)->GetRow(Vec2(3, 2), 0).size(), 2u);
}

// A scan may start from a slot the piece does not stand on, which answers what it would join after
// a swap.
TEST_F(MatchFinderTest, TheSwapTestSkipsThePiecesOwnSlot) {
    build(plainMap());
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 0 4 0 0",
         "6 1 2 1 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    JewelObj* a = at(3, 4);  // type 0, asked for (4, 4)
    // The slot left of (4, 4) is (3, 4), where the asking piece still stands. Counting it would
    // make the piece its own neighbour.
    EXPECT_TRUE(a->GetLeft(Vec2(4, 4), 0).empty());
    EXPECT_EQ(slots(a->GetRight(Vec2(4, 4), 0)), (std::vector<Vec2>{{5, 4}, {6, 4}}));
    // Passing the piece as the last argument adds it to the two found on the right, giving three.
    EXPECT_EQ(a->GetRow(Vec2(4, 4), 0, a).size(), 3u);
}

// The pointers are made-up numbers, so ListPlus may copy them but must not follow them.
TEST(ListPlus, ReversesTheFirstListAndPutsTheBonusBetween) {
    std::vector<JewelObj*> a{reinterpret_cast<JewelObj*>(1), reinterpret_cast<JewelObj*>(2)};
    std::vector<JewelObj*> b{reinterpret_cast<JewelObj*>(3)};
    auto* bonus = reinterpret_cast<JewelObj*>(9);
    EXPECT_EQ(Ulti::ListPlus(a, b, bonus), (std::vector<JewelObj*>{a[1], a[0], bonus, b[0]}));
    EXPECT_EQ(Ulti::ListPlus(a, b), (std::vector<JewelObj*>{a[1], a[0], b[0]}));
    EXPECT_EQ(a.size(), 2u);
}

TEST_F(MatchFinderTest, ListProcessTiesChooseTheEarlierEntry) {
    build(plainMap());
    // A plus sign of 0s: every arm piece sees 3, the centre sees 5; the
    // two rows of three in the corner tie.
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "6 1 2 3 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "0 0 0 6 1 2 3"});
    auto row = at(1, 0)->getList();
    ASSERT_EQ(row.size(), 3u);
    // All three entries see the same row and score 3, so the first one is kept.
    EXPECT_EQ(JewelObj::pickCrossing(row), row[0]);
    row[1]->Checked = true;  // a checked entry counts the whole list
    EXPECT_EQ(JewelObj::pickCrossing(row), row[0]);
    // Here (2, 3) also has (2, 4) and (2, 5) above it and sees five pieces, while (1, 3) and (3,
    // 3) see three. The crossing wins although it is not first in the list.
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 0 1 2 3 4", "5 6 0 2 3 4 5",
         "6 0 0 0 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3"});
    auto arm = at(1, 3)->getList();  // row (1..3, 3) seen from its left end
    ASSERT_EQ(arm.size(), 3u);
    EXPECT_EQ(JewelObj::pickCrossing(arm)->jewel.JewelPosition, Vec2(2, 3));
}

TEST_F(MatchFinderTest, TheStarNeverFormsRuns) {
    build(plainMap());
    put({"1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "3 4 5 6 1 2 3", "4 5 6 1 2 3 4", "5 6 1 2 3 4 5",
         "6 1 2 3 4 5 6", "1 2 3 4 5 6 1", "2 3 4 5 6 1 2", "S S S 6 1 2 3"});
    // Three numbered pieces placed like this would be a run; with S the check must leave the piece
    // unmarked.
    at(1, 0)->RuleChecker();
    EXPECT_FALSE(at(1, 0)->Checked);
}

}  // namespace
}  // namespace zs::test
