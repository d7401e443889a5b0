/*
 * Runs one refill pass whenever the countdown of the enabled loop is used up. Pieces already on
 * the board fall first; at the end of the frame new ones are made above it and sent down, and then
 * a due bonus power and a due star are handled. Spawning also starts a delayed move check, which
 * blocks input and has the spawner rebuild the board when no move is left.
 */
#include "play/refill_loop.h"
#include "session/game_session.h"

#include "board/cell.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_motion.h"
#include "board/piece_spawner.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/random.h"
#include "play/game_clock.h"
#include "play/move_finder.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"

namespace zs {

namespace {

TurnController* controller() {
    return TurnController::instance.get();
}

bool isPlaying() {
    TurnController* gc = controller();
    return gc && session().playState == PlayState::Playing;
}

Cell* cellAt(int x, int y) {
    CellGrid* g = CellGrid::instance.get();
    return g ? g->cellAt(x, y) : nullptr;
}

bool isLocked(int x, int y) {
    Cell* c = cellAt(x, y);
    return c && c->data.effect == 4;
}

// One above the highest locked row of the column; 0 without a lock.
int firstFillableRow(int x) {
    // Searched from the top, so the first lock met is the highest: with locks in rows 2 and 4 the
    // result is 5.
    for (int y = kBoardHeight - 1; y >= 0; --y)
        if (isLocked(x, y)) return y + 1;
    return 0;
}

}  // namespace

void RefillLoop::Update() {
    countdown -= Time::deltaTime();
    if (countdown > 0) return;
    // Disarmed before the pass starts, so a request that arms the loop during the pass is not
    // undone here.
    setEnabled(false);
    startRoutine(runPass());
}

Routine RefillLoop::runPass() {
    ++passCount;
    chain.passStarted(Time::time());
    dropPieces();
    co_await wait::endOfFrame();
    spawnPieces();
    bonusPowerStep();
    if (MoveFinder* s = MoveFinder::instance.get()) s->stopHint();
    // The star becomes due when the last covered cell is cleared; it is
    // placed at the end of the next pass, after the new pieces exist.
    starStep();
}

void RefillLoop::dropPieces() {
    PieceSpawner* sp = PieceSpawner::instance.get();
    if (!sp) return;
    // Rows go from the bottom up, so a lower piece is told to fall before the one above it.
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x) {
            Piece* j = sp->pieceAt(x, y);
            if (!j || isLocked(x, y)) continue;
            j->fall();
        }
}

void RefillLoop::spawnPieces() {
    PieceSpawner* sp = PieceSpawner::instance.get();
    CellGrid* g = CellGrid::instance.get();
    ScoreKeeper* fx = ScoreKeeper::instance.get();
    if (sp && g) {
        for (int x = 0; x < kBoardWidth; ++x) {
            int counter = 0;
            // Slots below a lock are left empty, since filling starts above it. A lock in the top
            // row leaves the column without any new piece.
            for (int y = firstFillableRow(x); y < kBoardHeight; ++y) {
                if (!isPlaying() || !g->cellObjects[x][y] || sp->pieceAt(x, y)) continue;
                GameObject* obj = sp->makeRefillPiece(x, y);
                if (!obj) continue;
                Piece* j = obj->getComponent<Piece>();
                // About one new piece in a hundred carries bonus time, in level mode only.
                if (session().mode == Mode::Level && Random::value() > 0.99f && j) {
                    j->data.power = TurnController::BonusTime;
                    if (fx) fx->addClockMarker(obj);
                }
                // New pieces of a column are stacked above the board: the first starts at height
                // 10, the second at 11, so they do not overlap while falling.
                obj->transform().setLocalPosition({float(x), float(10 + counter), 0});
                ++counter;
                if (j)
                    j->startRoutine(PieceMotion::fallTo(obj, Vec2{float(x), float(y)},
                                                        TurnController::kFallSpeed));
                if (j && j->render) j->render->enabled = true;
            }
        }
    }
    startRoutine(checkForMove());
}

Routine RefillLoop::checkForMove() {
    // Gives the new pieces half a second to come down before the board is judged.
    co_await wait::seconds(0.5f);
    MoveFinder* s = MoveFinder::instance.get();
    if (!s || s->findMove()) co_return;
    GameClock* t = GameClock::instance.get();
    if (t && t->inputBlocker) t->inputBlocker->setActive(true);
    // Classic mode reshuffles too: its loss path does nothing, so the board
    // would otherwise stay blocked for good.
    startRoutine(reshuffle());
}

Routine RefillLoop::reshuffle() {
    ++reshuffleCount;
    GameClock* t = GameClock::instance.get();
    if (t && t->noMovePanel) t->noMovePanel->setActive(true);
    if (PieceSpawner* sp = PieceSpawner::instance.get())
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (Piece* j = sp->pieceAt(x, y))
                    if (j->data.type <= 98) j->greyOut();
    co_await wait::seconds(0.7f);
    // The spawner is looked up again because it may have gone during the wait. The rebuild runs as
    // the spawner's own routine, not as one of this loop.
    if (PieceSpawner* sp = PieceSpawner::instance.get()) sp->startRoutine(sp->rebuild());
}

void RefillLoop::bonusPowerStep() {
    TurnController* gc = controller();
    if (!gc || !gc->bonusPowerDue) return;
    gc->addBonusPower();
    gc->bonusPowerDue = false;
}

void RefillLoop::starStep() {
    TurnController* gc = controller();
    if (!gc || !gc->starDue) return;
    // The request is taken back before the star is placed, so one request gives one star;
    // starPlaced is set only afterwards.
    gc->starDue = false;
    gc->placeStar();
    gc->starPlaced = true;
}

}  // namespace zs
