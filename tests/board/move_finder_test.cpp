/*
 * Checks the search for a possible move and the hint that shows it. findMove reports success and
 * leaves the move in moveSlots and movePieces, with the moving piece at index 0 and its target at
 * index 1. The tests change a pattern that has no move by placing a few 6s or a special piece, so
 * the expected move is known. The hint tests then let time pass: the countdown has to run out
 * undisturbed before both pieces of the move play their clip.
 */
#include <gtest/gtest.h>

#include "board/piece_clips.h"
#include "board_only_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

using MoveFinderTest = BoardOnlyTest;

// A missing piece, renderer or clip player counts as not hinting, so the helper can be asked about
// an empty slot.
bool hinting(Piece* p) {
    auto* c = p && p->render ? p->render->gameObject()->getComponent<PieceClips>() : nullptr;
    return c && c->isPlaying(kHintClip);
}

// No move anywhere: a 3-colour diagonal pattern never lines up after a swap.
const std::vector<std::string> kNoMove = {"0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0",
                                          "3 4 5 3 4 5 3", "0 1 2 0 1 2 0", "3 4 5 3 4 5 3",
                                          "0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0"};

// Compared as a whole line, so it must match the finder's log text to the letter.
const std::string kNoMoveLine = "Move finder: the board has no move left.";

TEST_F(MoveFinderTest, ABoardWithoutMovesSaysSoOnce) {
    build(plainMap());
    put(kNoMove);
    // Drops the lines captured so far, so that the count below covers this one search.
    Log::takeCaptured();
    EXPECT_FALSE(moveFinder().findMove());
    EXPECT_TRUE(moveFinder().noMoveLeft);
    EXPECT_FALSE(moveFinder().movePieces[0]);
    auto lines = Log::takeCaptured();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kNoMoveLine), 1);
}

// When a piece has several moves, the direction decides. The last two boards each give one 6 two
// good targets and expect the first choice.
TEST_F(MoveFinderTest, TheSmallestColumnThenRowWinsAndAboveBeatsTheOthers) {
    build(plainMap());
    struct Case {
        const char* what;
        std::vector<std::string> board;
        Vec2 from, to;
    };
    // A move is credited to the piece whose own type lines up. In the last board, swapping (1, 4)
    // with (2, 4) would also complete a column of 6s, but the piece at (1, 4) is a 1 and gains
    // nothing, so the answer starts from (2, 4) although column 1 comes earlier.
    const Case cases[] = {
        // (1, 1) moving up to (1, 2) joins (2, 2), (3, 2); (5, 0) has a move too.
        {"column order",
         {"0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0",
          "3 4 5 3 4 5 3", "0 1 6 6 1 2 0", "3 6 5 3 4 5 3", "0 1 2 0 1 6 6"},
         {1, 1},
         {1, 2}},
        // (3, 4) can go up (3, 5) or down (3, 3) into a row of 6s: up wins.
        {"above beats below",
         {"0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0", "3 4 5 3 6 6 3", "0 1 2 6 1 2 0",
          "3 4 5 3 6 6 3", "0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0"},
         {3, 4},
         {3, 5}},
        // (2, 4) can go right (3, 4) or left (1, 4) into a column of 6s: right wins.
        {"right beats left",
         {"0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 6 2 0 1 2 0", "3 6 5 3 4 5 3", "0 1 6 0 1 2 0",
          "3 4 5 6 4 5 3", "0 1 2 6 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0"},
         {2, 4},
         {3, 4}},
    };
    for (const auto& c : cases) {
        put(c.board);
        ASSERT_TRUE(moveFinder().findMove()) << c.what;
        EXPECT_EQ(moveFinder().moveSlots[0], c.from) << c.what;
        EXPECT_EQ(moveFinder().moveSlots[1], c.to) << c.what;
        EXPECT_EQ(moveFinder().movePieces[0].get(), at(c.from.x, c.from.y)) << c.what;
    }
}

// No line is needed here: the pattern has no ordinary move, and standing next to the magic piece
// is enough.
TEST_F(MoveFinderTest, TheMagicPieceAloneIsAMove) {
    build(plainMap());
    std::vector<std::string> board = kNoMove;
    board[4] = "0 1 M 0 1 2 0";
    put(board);
    ASSERT_TRUE(moveFinder().findMove());
    // Column 1 is visited first: (1, 4) finds the magic piece to its right.
    EXPECT_EQ(moveFinder().moveSlots[0], Vec2(1, 4));
    // Type 8 is the magic piece, found as the partner of the move and not as the piece that starts
    // it.
    EXPECT_EQ(moveFinder().movePieces[1]->data.type, 8);
}

TEST_F(MoveFinderTest, PiecesOnEffectCellsAndSpecialPiecesNeverTakePart) {
    // The only move, (1, 1) up into the 6s of row 2, needs a cell with ice.
    build(codeRows({"1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 15 1 1 1 1 1", "1 1 1 1 1 1 1",
                    "1 1 1 1 1 1 1"}));
    // The 6 at (1, 1) would join (2, 2) and (3, 2) by moving up, but its target (1, 2) is the iced
    // cell.
    std::vector<std::string> board = kNoMove;
    board[6] = "0 1 6 6 1 2 0";
    board[7] = "3 6 5 3 4 5 3";
    put(board);
    EXPECT_FALSE(moveFinder().findMove());
    // Now the target slot is empty and a special piece stands at (1, 1), so nothing there can be
    // swapped.
    board[6] = "0 . 6 6 1 2 0";
    board[7] = "3 F 5 3 4 5 3";
    put(board);
    EXPECT_FALSE(moveFinder().findMove());
}

TEST_F(MoveFinderTest, TheHintShowsAfterFiveQuietSeconds) {
    build(plainMap());
    put({"0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0",
         "3 4 5 3 4 5 3", "0 1 6 6 1 2 0", "3 6 5 3 4 5 3", "0 1 2 0 1 2 0"});
    moveFinder().resetHintCountdown();
    // The two waits stand on either side of the five-second limit, at 4.9 s and 5.1 s in total.
    d().seconds(4.9f);
    EXPECT_FALSE(hinting(at(1, 1)));
    d().seconds(0.2f);
    EXPECT_TRUE(hinting(at(1, 1)));
    EXPECT_TRUE(hinting(at(1, 2)));
    EXPECT_TRUE(moveFinder().hintObjectsReady);
    ASSERT_EQ(moveFinder().hintObjects.size(), 2u);
    // The hinted objects keep the order of the move, with the moving piece first.
    EXPECT_EQ(moveFinder().hintObjects[0].get(), at(1, 1)->gameObject());
    moveFinder().stopHint();
    EXPECT_FALSE(hinting(at(1, 1)));
}

TEST_F(MoveFinderTest, DestroyingAPieceEveryFourSecondsKeepsTheHintAway) {
    build(plainMap());
    put({"0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0", "3 4 5 3 4 5 3", "0 1 2 0 1 2 0",
         "3 4 5 3 4 5 3", "0 1 6 6 1 2 0", "3 6 5 3 4 5 3", "0 1 2 0 1 2 0"});
    moveFinder().resetHintCountdown();
    for (int round = 0; round < 5; ++round) {
        d().seconds(4.0f);
        // Each destruction restarts the countdown, so it never runs the full five seconds although
        // twenty pass in the loop. Column 6 is emptied from the top down, so no piece is left
        // above a gap, and the move around (1, 1) stays untouched.
        at(6, 8 - round)->startDestruction();
        EXPECT_FALSE(hinting(at(1, 1))) << round;
    }
    d().seconds(1.0f);
    EXPECT_FALSE(hinting(at(1, 1)));
    EXPECT_FALSE(moveFinder().hintObjectsReady);
}

}  // namespace
}  // namespace zs::test
