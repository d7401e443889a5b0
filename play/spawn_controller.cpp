/*
 * Runs the board's refill passes. While enabled, Update counts DELAY down, disarms the behaviour
 * and starts one pass: pieces fall, the frame ends, empty cells get new pieces from above, then
 * pending power and star rewards are handed to the game controller. Spawn also schedules a check
 * half a second later; when Supporter finds no move, pieces are greyed and the spawner rebuilds
 * the board.
 */
#include "play/spawn_controller.h"

#include "board/cell.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_motion.h"
#include "board/piece_spawner.h"
#include "modes/game_session.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/random.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "play/supporter.h"
#include "play/timer.h"

namespace zs {

namespace {

GameController* controller() {
    return GameController::action.get();
}

bool isPlaying() {
    // A missing controller counts as not playing here, so Spawn then creates nothing.
    GameController* gc = controller();
    return gc && gc->GameState == Timer::PLAYING;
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
    // The scan runs from the top, so the first lock met is the highest: locks in rows 2 and 5 give
    // 6, and cells below that lock are not refilled.
    for (int y = kBoardHeight - 1; y >= 0; --y)
        if (isLocked(x, y)) return y + 1;
    return 0;
}

}  // namespace

void SpawnController::Update() {
    DELAY -= Time::deltaTime();
    if (DELAY > 0) return;
    // Disarmed before the pass begins, so a request that enables the behaviour again during the
    // pass is not cancelled here.
    setEnabled(false);
    startRoutine(DropAndSpawn());
}

Routine SpawnController::DropAndSpawn() {
    ++passCount;
    Drop();
    co_await wait::endOfFrame();
    Spawn();
    BonusPower();
    if (Supporter* s = Supporter::sp.get()) s->StopSuggestionAnim();
    // The star becomes due when the last covered cell is cleared; it is
    // placed at the end of the next pass, after the new pieces exist.
    ShowStar();
}

void SpawnController::Drop() {
    PieceSpawner* sp = PieceSpawner::instance.get();
    if (!sp) return;
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x) {
            Piece* j = sp->pieceAt(x, y);
            if (!j || isLocked(x, y)) continue;
            j->fall();
        }
}

void SpawnController::Spawn() {
    PieceSpawner* sp = PieceSpawner::instance.get();
    CellGrid* g = CellGrid::instance.get();
    EffectSpawner* fx = EffectSpawner::effect.get();
    if (sp && g) {
        for (int x = 0; x < kBoardWidth; ++x) {
            int counter = 0;
            for (int y = firstFillableRow(x); y < kBoardHeight; ++y) {
                if (!isPlaying() || !g->cellObjects[x][y] || sp->pieceAt(x, y)) continue;
                GameObject* obj = sp->makeRefillPiece(x, y);
                if (!obj) continue;
                Piece* j = obj->getComponent<Piece>();
                if (GameSession::mode == 1 && Random::value() > 0.99f && j) {
                    j->data.power = GameController::TIME;
                    if (fx) fx->Clock(obj);
                }
                // The start height depends on how many pieces the column has received, not on the
                // row: with rows 5 and 6 empty, the first piece starts at y 10 and the second at
                // 11, so they do not overlap.
                obj->transform().setLocalPosition({float(x), float(10 + counter), 0});
                ++counter;
                if (j)
                    j->startRoutine(PieceMotion::fallTo(obj, Vec2{float(x), float(y)},
                                                        GameController::DROP_SPEED));
                if (j && j->render) j->render->enabled = true;
            }
        }
    }
    startRoutine(checkNomoremove());
}

Routine SpawnController::checkNomoremove() {
    co_await wait::seconds(0.5f);
    Supporter* s = Supporter::sp.get();
    // Despite its name, isNoMoreMove returns true when a move exists, so a playable board ends the
    // check here.
    if (!s || s->isNoMoreMove()) co_return;
    Timer* t = Timer::timer.get();
    if (t && t->NoSelect) t->NoSelect->setActive(true);
    // Classic mode reshuffles too: its loss path does nothing, so the board
    // would otherwise stay blocked for good.
    startRoutine(ReSpawnGrib());
}

Routine SpawnController::ReSpawnGrib() {
    ++reshuffleCount;
    Timer* t = Timer::timer.get();
    if (t && t->Nomove) t->Nomove->setActive(true);
    if (PieceSpawner* sp = PieceSpawner::instance.get())
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (Piece* j = sp->pieceAt(x, y))
                    if (j->data.type <= 98) j->greyOut();
    co_await wait::seconds(0.7f);
    // The spawner is looked up again because it may have gone during the wait, and the rebuild
    // runs as its routine, not this controller's.
    if (PieceSpawner* sp = PieceSpawner::instance.get()) sp->startRoutine(sp->rebuild());
}

void SpawnController::BonusPower() {
    GameController* gc = controller();
    if (!gc || !gc->isAddPower) return;
    gc->AddBonusPower();
    gc->isAddPower = false;
}

void SpawnController::ShowStar() {
    GameController* gc = controller();
    if (!gc || !gc->isShowStar) return;
    // Lowered first so that one request places one star; isStar goes up only once the controller's
    // ShowStar has returned.
    gc->isShowStar = false;
    gc->ShowStar();
    gc->isStar = true;
}

}  // namespace zs
