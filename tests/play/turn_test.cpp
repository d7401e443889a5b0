#include <functional>

#include "board_fixture.h"
#include "modes/level_setup.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class TurnTest : public BoardTest {};

// Row 0 reads 5 5 2 5 ...: moving the 5 at (3,0) onto (2,0) makes a run of
// three there.
const std::vector<BoardTest::Put> kRowMove{{0, 0, 5}, {1, 0, 5}, {3, 0, 5}};

TEST_F(TurnTest, PressReleasePressSwapsOnTheSecondPressFirstHeldFrame) {
    startBoard(0);
    layout(kRowMove);
    Ref<GameObject> a(object(3, 0)), b(object(2, 0));
    d().press(screenOf(3, 0));
    d().release(screenOf(3, 0));
    EXPECT_EQ(gc().selection.get(), a.get());
    d().press(screenOf(2, 0));
    // The press frame only keeps the first selection.
    EXPECT_EQ(type(0, 0), 5);
    d().hold(screenOf(2, 0));
    // Swapped: the run's pieces have left the grid, the partner sits at (3,0).
    EXPECT_EQ(piece(0, 0), nullptr);
    EXPECT_EQ(piece(2, 0), nullptr);
    EXPECT_EQ(object(3, 0), b.get());
    EXPECT_FALSE(gc().selection);
    EXPECT_FALSE(gc().selectionFrame->activeSelf());
}

TEST_F(TurnTest, DragOntoANonNeighbourMovesTheSelectionThenSwapsWithItsNeighbour) {
    startBoard(0);
    layout(kRowMove);
    Ref<GameObject> far(object(3, 0));
    d().press(screenOf(5, 5));
    d().hold(screenOf(3, 1));  // two columns away and diagonal: no swap
    EXPECT_EQ(gc().selection.get(), object(3, 1));
    EXPECT_EQ(gc().selectionFrame->transform().position().x,
              object(3, 1)->transform().position().x);
    d().hold(screenOf(3, 0));  // the new selection's neighbour below
    EXPECT_EQ(gc().selection.get(), nullptr);
    // (3,1) moved down onto (3,0): type 0 there makes no run, but the 5
    // moved up does not either, so the pair bounced.
    EXPECT_TRUE(played(far.get(), kMoveBackUpClip));
    d().release(screenOf(3, 0));
    d().press(screenOf(3, 0));
    d().hold(screenOf(2, 0));
    EXPECT_EQ(piece(2, 0), nullptr);
}

TEST_F(TurnTest, SwapIsAcceptedWhenEitherPieceMakesARunElseBothBounce) {
    struct Case {
        const char* name;
        std::vector<Put> puts;
        int x1, y1, x2, y2;  // dragged piece, then its partner
        bool accepted;
        const char* clip1;
        const char* clip2;
    };
    const std::vector<Case> cases{
        {"first piece makes the run", kRowMove, 3, 0, 2, 0, true, "", ""},
        // The dragged piece makes nothing; its partner, moved right onto
        // (3,0), lines up with the 5s at (4,0) and (5,0).
        {"second piece makes the run", {{2, 0, 5}, {4, 0, 5}, {5, 0, 5}}, 3, 0, 2, 0, true, "", ""},
        {"no run, sideways", {}, 3, 0, 2, 0, false, kMoveBackLeftClip, kMoveBackRightClip},
        {"no run, upwards", {}, 3, 0, 3, 1, false, kMoveBackUpClip, kMoveBackDownClip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startBoard(0);
        layout(c.puts);
        Ref<GameObject> a(object(c.x1, c.y1)), b(object(c.x2, c.y2));
        drag(c.x1, c.y1, c.x2, c.y2);
        if (c.accepted) {
            EXPECT_TRUE(!piece(c.x1, c.y1) || !piece(c.x2, c.y2));
            d().seconds(0.3f);
            EXPECT_GT(CurrentGame::instance->score, 0);
        } else {
            EXPECT_EQ(object(c.x1, c.y1), a.get());
            EXPECT_EQ(object(c.x2, c.y2), b.get());
            EXPECT_TRUE(played(a.get(), c.clip1));
            EXPECT_TRUE(played(b.get(), c.clip2));
            d().seconds(0.3f);
            EXPECT_EQ(CurrentGame::instance->score, 0);
        }
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(TurnTest, MagicSwapClearsThePartnersTypeAndBlocksInputBriefly) {
    startBoard(0);
    // Five pieces of type 6 spread over the board, none in line.
    layout({{2, 3, kMagic}, {3, 3, 6}, {0, 0, 6}, {6, 8, 6}, {4, 6, 6}, {1, 7, 6}});
    Ref<GameObject> magic(object(2, 3)), partner(object(3, 3));
    drag(2, 3, 3, 3);
    EXPECT_EQ(piecesOfType(6), 0);
    EXPECT_EQ(piecesOfType(kMagic), 0);
    EXPECT_TRUE(gc().inputBlocker->activeSelf());
    d().seconds(0.25f);
    EXPECT_FALSE(gc().inputBlocker->activeSelf());
    d().seconds(0.2f);
    EXPECT_FALSE(magic);
    EXPECT_FALSE(partner);
}

TEST_F(TurnTest, TwoMagicPiecesSwappedAreEachDestroyedOnce) {
    startBoard(1);
    layout({{2, 3, kMagic}, {3, 3, kMagic}});
    drag(2, 3, 3, 3);
    EXPECT_EQ(piecesOfType(kMagic), 0);
    d().seconds(0.5f);
    // Two pieces scored once each; no other piece was taken.
    EXPECT_EQ(CurrentGame::instance->score, 20);
    EXPECT_EQ(piecesOfType(5) + piecesOfType(6), 0);
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y)
            if (!(y == 3 && (x == 2 || x == 3))) {
                EXPECT_NE(piece(x, y), nullptr) << x << y;
            }
}

TEST_F(TurnTest, MagicSwappedWithTheStarBounces) {
    startBoard(1);
    layout({{2, 3, kMagic}});
    spawner().makeStar({3, 3});
    d().frames(1);
    Ref<GameObject> magic(object(2, 3)), star(object(3, 3));
    ASSERT_EQ(type(3, 3), piece::kStar);
    gc().trySwap(magic.get(), star.get());
    EXPECT_TRUE(played(magic.get(), kMoveBackRightClip));
    d().seconds(0.5f);
    EXPECT_EQ(object(2, 3), magic.get());
    EXPECT_EQ(object(3, 3), star.get());
}

TEST_F(TurnTest, RunOfFourMakesABombInClassicAndBonusPiecesInLevelMode) {
    // Row 0 reads 5 5 2 5: the 5 at (2,1) moved down completes four.
    const std::vector<Put> four{{0, 0, 5}, {1, 0, 5}, {3, 0, 5}, {2, 1, 5}};
    {
        SCOPED_TRACE("classic");
        startBoard(0);
        layout(four);
        drag(2, 1, 2, 0);
        EXPECT_EQ(piece(0, 0), nullptr);
        d().seconds(0.65f);
        Piece* bomb = piece(2, 0);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->data.type, 5);
        EXPECT_EQ(bomb->data.power, TurnController::Bomb);
        EXPECT_TRUE(bomb->hasPowerMarker());
        EXPECT_TRUE(bomb->gameObject()->getComponent<Collider2D>()->enabled);
        EXPECT_EQ(piecesOfType(5), 1);
        driver_.reset();
        Engine::get().reset();
    }
    {
        SCOPED_TRACE("level");
        startBoard(1);
        layout(four);
        drag(2, 1, 2, 0);
        d().seconds(0.45f);
        EXPECT_EQ(piece(2, 0), nullptr);
        EXPECT_EQ(piecesOfType(5), 0);
        EXPECT_EQ(CurrentGame::instance->score, 80);
    }
}

TEST_F(TurnTest, RunHitsSpecialPiecesBesideItButNotDiagonally) {
    std::vector<std::string> map = fullMap();
    map[8 - 1] = "1 3 1 3 1 1 1";  // layered pieces at (1,1) and (3,1)
    startBoard(1, map);
    ASSERT_EQ(type(1, 1), 103);
    ASSERT_EQ(type(3, 1), 103);
    layout(kRowMove);
    int hits = LevelSetup::instance->hitCount;
    // The run lies on row 0: (1,1) is above one of its pieces, (3,1) only
    // touches it at a corner.
    drag(3, 0, 2, 0);
    EXPECT_EQ(LevelSetup::instance->hitCount, hits + 1);
    EXPECT_EQ(type(1, 1), 102);
    EXPECT_EQ(type(3, 1), 103);
}

TEST_F(TurnTest, RunsScoreTenAPieceAndARunWhileTheComboLivesCountsAStep) {
    startBoard(1);
    layout({{0, 0, 5}, {1, 0, 5}, {3, 0, 5}, {0, 8, 6}, {1, 8, 6}, {3, 8, 6}});
    drag(3, 0, 2, 0);
    // No combo is alive yet: the ticker ends it in the same frame.
    d().frames(1);
    EXPECT_EQ(fx().comboCount, 0);
    d().seconds(0.3f);
    EXPECT_EQ(CurrentGame::instance->score, 30);
    EXPECT_GT(fx().comboCountdown, 1.5f);
    // The destroyed pieces keep the combo alive: the next run counts.
    drag(3, 8, 2, 8);
    EXPECT_EQ(fx().comboCount, 1);
    EXPECT_EQ(fx().comboText->text, "Combo \u00d72");
    d().seconds(0.3f);
    EXPECT_EQ(CurrentGame::instance->score, 60);
    // The points text shows what the live combo gained: the second run.
    EXPECT_EQ(fx().comboPointsText->text, "+30");
    d().seconds(0.45f);
    EXPECT_EQ(fx().scoreText->text, "60");
}

TEST_F(TurnTest, PiecesFallingIntoALineMakeACascadeThatCountsACombo) {
    startBoard(1);
    // After the bottom run goes, columns 0 to 2 fall one slot: the 6s at
    // (1,2) and (2,2) land beside the 6 at (3,1).
    layout({{0, 0, 5}, {1, 0, 5}, {3, 0, 5}, {1, 2, 6}, {2, 2, 6}, {3, 1, 6}});
    drag(3, 0, 2, 0);
    d().seconds(0.6f);
    EXPECT_EQ(CurrentGame::instance->score, 30);
    EXPECT_EQ(type(3, 1), 6);
    d().seconds(0.6f);
    EXPECT_EQ(CurrentGame::instance->score, 60);
    EXPECT_EQ(piece(3, 1), nullptr);
    EXPECT_EQ(fx().comboCount, 1);
    EXPECT_EQ(fx().comboText->text, "Combo \u00d72");
}

TEST_F(TurnTest, StarSwappedIntoTheLowestCellOfItsColumnWinsAtOnce) {
    struct Case {
        const char* name;
        int lowest;  // the lowest row of column 3 with a cell
        bool wins;
        int starRow;  // the star's row before it is swapped one row down
    };
    for (Case c : {Case{"full column, down to row 0", 0, true, 1},
                   Case{"holes below row 2, down to row 2", 2, true, 3},
                   Case{"full column, down to row 1", 0, false, 2}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> map = fullMap();
        for (int y = 0; y < c.lowest; ++y) map[8 - y] = "1 1 1 0 1 1 1";
        startBoard(1, map);
        int below = c.starRow - 1;
        layout({{3, below, 5}, {2, c.starRow, 5}, {4, c.starRow, 5}});
        spawner().makeStar({3, float(c.starRow)});
        d().frames(1);
        // The 5 goes up between its partners, the star down.
        drag(3, below, 3, c.starRow);
        EXPECT_EQ(session().playState, c.wins ? PlayState::Won : PlayState::Playing);
        EXPECT_EQ(gc().inputBlocker->activeSelf(), c.wins);
        // A winning star leaves the board; otherwise it stays where it went.
        d().frames(1);
        EXPECT_EQ(bool(gc().starPiece), !c.wins);
        if (!c.wins) {
            EXPECT_EQ(type(3, below), piece::kStar);
        }
        driver_.reset();
        Engine::get().reset();
    }
}

// A selected piece that starts breaking is let go: dragging it onto its
// partner in the next frames swaps nothing, and it scores once.
TEST_F(TurnTest, ASelectedPieceThatStartsBreakingCannotBeSwapped) {
    startBoard(1);
    layout(kRowMove);
    Ref<GameObject> partner(object(2, 0));
    d().press(screenOf(3, 0));
    ASSERT_EQ(gc().selection.get(), object(3, 0));
    Vec2 over = screenOf(2, 0);
    piece(3, 0)->startDestruction();
    d().hold(over);
    EXPECT_FALSE(gc().selection);
    EXPECT_FALSE(gc().selectionFrame->activeSelf());
    d().hold(over);
    d().release(over);
    EXPECT_EQ(object(2, 0), partner.get());
    EXPECT_EQ(type(0, 0), 5);
    EXPECT_EQ(type(1, 0), 5);
    d().seconds(0.4f);
    EXPECT_EQ(CurrentGame::instance->score, 10);
}

// A piece destroyed in mid-fall lands as nothing: the two 5s beside the
// slot it falls into make no run without it.
TEST_F(TurnTest, APieceDestroyedWhileFallingMakesNoRunWhereItLands) {
    startBoard(1);
    layout({{2, 0, 5}, {4, 0, 5}, {3, 1, 5}});
    piece(3, 0)->startDestruction();
    Ref<Piece> falling(piece(3, 1));
    falling->fall();
    d().frames(2);
    ASSERT_GT(falling->transform().localPosition().y, 0.2f);
    falling->startDestruction();
    // It lands after 1/8 s; the refill pass comes long after that.
    d().seconds(0.4f);
    EXPECT_EQ(type(2, 0), 5);
    EXPECT_EQ(type(4, 0), 5);
}

TEST_F(TurnTest, PressesThatSelectNothing) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    const std::vector<Case> cases{
        {"input blocker up", [this] { gc().inputBlocker->setActive(true); }},
        {"name without Jewel", [this] { object(3, 0)->name = "Block"; }},
        {"piece not touchable", [this] { piece(3, 0)->canTouch = false; }},
        {"special level piece", [this] { piece(3, 0)->data.type = 103; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startBoard(0);
        layout(kRowMove);
        c.setUp();
        d().press(screenOf(3, 0));
        EXPECT_FALSE(gc().selection);
        d().hold(screenOf(2, 0));
        d().release(screenOf(2, 0));
        EXPECT_EQ(type(0, 0), 5);
        EXPECT_NE(piece(2, 0), nullptr);
        driver_.reset();
        Engine::get().reset();
    }
}

}  // namespace
}  // namespace zs::test
