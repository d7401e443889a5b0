#include <cmath>
#include <set>

#include "board/cell.h"
#include "board/cell_grid.h"
#include "board_fixture.h"
#include "play/move_finder.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

class RefillTest : public BoardTest {
protected:
    // Frames until the next pass starts (at most `limit`).
    int framesToPass(int limit = 200) {
        int before = refillLoop().passCount;
        for (int f = 1; f <= limit; ++f) {
            d().frames(1);
            if (refillLoop().passCount != before) return f;
        }
        return -1;
    }
    // Destroys a piece and asks for the refill, as every clearing rule does.
    void destroyAt(int x, int y) {
        Piece* p = piece(x, y);
        ASSERT_NE(p, nullptr) << x << "," << y;
        p->startDestruction();
        gc().requestRefill();
    }
};

TEST_F(RefillTest, RequestsRestartTheCountdownSoABurstMakesOnePass) {
    struct Case {
        const char* name;
        std::vector<float> gaps;  // seconds between successive requests
    };
    for (const Case& c : {Case{"two requests 0.3 s apart", {0.3f}},
                          Case{"requests at 0, 0.2 and 0.4 s", {0.2f, 0.2f}}}) {
        SCOPED_TRACE(c.name);
        startBoard(0);
        int before = refillLoop().passCount;
        gc().requestRefill();
        for (float gap : c.gaps) {
            d().seconds(gap);
            gc().requestRefill();
        }
        EXPECT_EQ(refillLoop().passCount, before);
        // 0.5 s after the last request, within a frame.
        int frames = framesToPass();
        EXPECT_GE(frames, 30);
        EXPECT_LE(frames, 31);
        EXPECT_EQ(refillLoop().passCount, before + 1);
        d().seconds(1);
        EXPECT_EQ(refillLoop().passCount, before + 1);
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(RefillTest, PauseHoldsThePendingPass) {
    startBoard(1);
    int before = refillLoop().passCount;
    gc().requestRefill();
    d().seconds(0.2f);
    clock().pause();
    d().seconds(3);
    EXPECT_EQ(refillLoop().passCount, before);
    clock().resume();
    int frames = framesToPass();
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 19);
}

TEST_F(RefillTest, EmptySlotsOfAColumnGetPiecesStackedFromRowTen) {
    startBoard(0);
    for (int y : {6, 7, 8}) destroyAt(2, y);
    ASSERT_NE(framesToPass(), -1);
    for (int f = 0; f < 5 && !piece(2, 8); ++f) d().frames(1);
    // The lowest empty slot gets the piece created first, placed lowest.
    float y6 = object(2, 6)->transform().localPosition().y;
    float y7 = object(2, 7)->transform().localPosition().y;
    float y8 = object(2, 8)->transform().localPosition().y;
    EXPECT_GT(y6, 9.5f);
    EXPECT_LE(y6, 10.0f);
    EXPECT_NEAR(y7 - y6, 1.0f, 1e-4);
    EXPECT_NEAR(y8 - y7, 1.0f, 1e-4);
    d().seconds(1);
    for (int y : {6, 7, 8}) {
        ASSERT_NE(object(2, y), nullptr);
        EXPECT_FLOAT_EQ(object(2, y)->transform().localPosition().y, float(y));
    }
}

// A second pass while the new pieces of the first still fall sends them
// further down: each keeps one fall, and none can be touched before it has
// landed in its slot.
TEST_F(RefillTest, APieceFallingAgainIsTouchableOnlyInItsFinalSlot) {
    startBoard(0);
    for (int y = 3; y < kBoardHeight; ++y) destroyAt(2, y);
    ASSERT_NE(framesToPass(), -1);
    // The new pieces start at row 10 and up; the second pass comes 0.7 s
    // later, while they are still above row 3.
    for (int y : {0, 1, 2}) destroyAt(2, y);
    int faults = 0;
    for (int f = 0; f < 150; ++f) {
        d().frames(1);
        for (int y = 0; y < kBoardHeight; ++y) {
            Piece* p = piece(2, y);
            if (!p || !p->gameObject()->getComponent<Collider2D>()->enabled) continue;
            float at = p->transform().localPosition().y;
            if (std::abs(at - float(y)) > 1e-3f) {
                ADD_FAILURE() << "collider on at y " << at << " above slot " << y;
                ++faults;
            }
        }
        if (faults > 3) break;
    }
    for (int y = 0; y < kBoardHeight; ++y) {
        ASSERT_NE(object(2, y), nullptr) << y;
        EXPECT_FLOAT_EQ(object(2, y)->transform().localPosition().y, float(y));
        EXPECT_TRUE(object(2, y)->getComponent<Collider2D>()->enabled) << y;
    }
}

TEST_F(RefillTest, RowsBelowALockAreNeverRefilled) {
    std::vector<std::string> map = fullMap();
    map[8 - 4] = "1 1 1 14 1 1 1";  // column 3 locked at row 4
    startBoard(1, map);
    CellGrid& cellGrid = *CellGrid::instance;
    ASSERT_EQ(cellGrid.effectAt(3, 4), 4);
    Ref<GameObject> onLock(object(3, 4));
    ASSERT_TRUE(onLock);
    for (int round = 0; round < 3; ++round) {
        // No runs, so nothing but the two destroyed pieces breaks the lock.
        layout();
        destroyAt(3, 6);
        destroyAt(3, 7);
        d().seconds(2);
        for (int y = 0; y < 4; ++y) EXPECT_EQ(piece(3, y), nullptr) << "row " << y;
        for (int y = 5; y < 9; ++y) EXPECT_NE(piece(3, y), nullptr) << "row " << y;
    }
    EXPECT_EQ(object(3, 4), onLock.get());
    EXPECT_EQ(cellGrid.effectAt(3, 4), 4);
}

TEST_F(RefillTest, TimePiecesAppearInLevelModeOnly) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        startBoard(mode);
        std::set<const GameObject*> timePieces;
        int created = 0;
        for (int round = 0; round < 100; ++round) {
            for (int x = 0; x < kBoardWidth; ++x)
                if (piece(x, 8)) destroyAt(x, 8);
            created += kBoardWidth;
            d().seconds(0.9f);
            for (int x = 0; x < kBoardWidth; ++x)
                for (int y = 0; y < kBoardHeight; ++y)
                    if (Piece* p = piece(x, y); p && p->data.power == TurnController::BonusTime) {
                        timePieces.insert(p->gameObject());
                        // The clock marker makes it explode like a bomb.
                        EXPECT_TRUE(p->hasPowerMarker());
                    }
        }
        if (mode == 0) {
            EXPECT_TRUE(timePieces.empty());
        } else {
            // About one in a hundred new pieces.
            EXPECT_GE(timePieces.size(), 1u);
            EXPECT_LE(timePieces.size(), size_t(created / 25));
        }
        driver_.reset();
        Engine::get().reset();
    }
}

TEST_F(RefillTest, BoardWithoutMoveIsRebuiltWithInputBlockedInBothModes) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        startBoard(mode);
        layout();
        Ref<GameObject> old(object(4, 4));
        gc().requestRefill();
        d().seconds(1.05f);
        EXPECT_EQ(refillLoop().reshuffleCount, 1);
        EXPECT_TRUE(clock().noMovePanel->activeSelf());
        EXPECT_TRUE(gc().inputBlocker->activeSelf());
        EXPECT_TRUE(played(old.get(), kDisableClip));
        // Presses meet the blocker.
        d().press(screenOf(4, 4));
        d().release(screenOf(4, 4));
        EXPECT_FALSE(gc().selection);
        d().seconds(1.1f);
        EXPECT_TRUE(gc().inputBlocker->activeSelf());
        d().seconds(0.4f);
        EXPECT_FALSE(gc().inputBlocker->activeSelf());
        EXPECT_FALSE(clock().noMovePanel->activeSelf());
        EXPECT_FALSE(old);
        EXPECT_TRUE(MoveFinder::instance->findMove());
        EXPECT_EQ(session().playState, PlayState::Playing);
        driver_.reset();
        Engine::get().reset();
    }
}

}  // namespace
}  // namespace zs::test
