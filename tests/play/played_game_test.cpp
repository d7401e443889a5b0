#include "board_fixture.h"
#include "play/move_finder.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {
namespace {

// Games played through the pointer by a bot that waits for the board to be
// at rest and then drags the first move the move finder offers.
class PlayedGameTest : public BoardTest {
protected:
    bool atRest() {
        if (session().playState != PlayState::Playing || gc().inputBlocker->activeSelf())
            return false;
        if (refillLoop().enabled()) return false;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                Piece* p = piece(x, y);
                if (!p || !p->gameObject()->getComponent<Collider2D>()->enabled) return false;
                Vec3 l = p->transform().localPosition();
                if (l.x != float(x) || l.y != float(y)) return false;
            }
        return true;
    }
    // Plays until `done` holds or `seconds` of game time have passed; returns
    // the number of moves made, all of which must have been accepted.
    template <class Done>
    int play(float seconds, Done done) {
        int moves = 0;
        for (int frame = 0; frame < int(seconds * 60) && !done(); ++frame) {
            MoveFinder* finder = MoveFinder::instance.get();
            if (!atRest() || !finder->findMove()) {
                d().frames(1);
                continue;
            }
            Piece* a = finder->movePieces[0].get();
            Piece* b = finder->movePieces[1].get();
            Vec2 from = a->data.slot, to = b->data.slot;
            Ref<Piece> moved(a);
            drag(int(from.x), int(from.y), int(to.x), int(to.y));
            frame += 3;
            ++moves;
            // Accepted: the dragged piece has left its slot.
            if (moved) {
                EXPECT_NE(piece(int(from.x), int(from.y)), moved.get()) << "move " << moves;
            }
        }
        return moves;
    }
    int markedPieces() {
        int n = 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (Piece* p = piece(x, y); p && p->hasPowerMarker()) ++n;
        return n;
    }
};

TEST_F(PlayedGameTest, LevelGameFillsTheTankAndTheCastMarksAPiece) {
    startBoard(1);
    int moves = play(120, [&] { return fx().castCount > 0; });
    ASSERT_EQ(fx().castCount, 1) << "after " << moves << " moves";
    EXPECT_GE(fx().energyTank->fillAmount, 1.0f);
    EXPECT_GT(CurrentGame::instance->score, 300);
    d().seconds(1.1f);
    EXPECT_GE(markedPieces(), 1);
    d().seconds(2);
    EXPECT_LT(fx().energyTank->fillAmount, 1.0f);
}

TEST_F(PlayedGameTest, MinuteOfClassicPlayKeepsTheBoardPlayable) {
    startBoard(0);
    int moves = play(60, [] { return false; });
    EXPECT_GT(moves, 20);
    EXPECT_GT(CurrentGame::instance->score, moves * 30);
    EXPECT_EQ(session().playState, PlayState::Playing);
    // The board comes to rest with a move and input unlocked.
    int frames = 0;
    while (!atRest() && frames < 600) {
        d().frames(1);
        ++frames;
    }
    EXPECT_TRUE(atRest());
    EXPECT_TRUE(MoveFinder::instance->findMove());
}

TEST_F(PlayedGameTest, LevelOneIsWonByPlayAndOpensTheWinPanel) {
    // The shipped map and goals: 22 elephants within the level's clock.
    start(kPlayScene, 1, 1);
    untilPlaying();
    play(60, [&] { return session().playState != PlayState::Playing; });
    ASSERT_EQ(session().playState, PlayState::Won);
    EXPECT_GT(clock().timeLeft, 0.0f);
    // The goals set Won at once and end the game a second later; the panel
    // follows 1.4 s after that.
    d().seconds(1.05f);
    EXPECT_TRUE(gc().inputBlocker->activeSelf());
    EXPECT_FALSE(clock().winPanel->activeSelf());
    d().seconds(1.4f);
    EXPECT_TRUE(clock().winPanel->activeSelf());
}

}  // namespace
}  // namespace zs::test
