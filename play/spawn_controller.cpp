#include "play/spawn_controller.h"

#include "board/cell_obj.h"
#include "board/grib_manager.h"
#include "board/jewel_obj.h"
#include "board/jewel_spawner.h"
#include "board/ulti.h"
#include "modes/player_info.h"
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
    GameController* gc = controller();
    return gc && gc->GameState == Timer::PLAYING;
}

CellObj* cellAt(int x, int y) {
    GribManager* g = GribManager::cell.get();
    return g ? g->cellAt(x, y) : nullptr;
}

bool isLocked(int x, int y) {
    CellObj* c = cellAt(x, y);
    return c && c->cell.CellEffect == 4;
}

// One above the highest locked row of the column; 0 without a lock.
int firstFillableRow(int x) {
    for (int y = kBoardHeight - 1; y >= 0; --y)
        if (isLocked(x, y)) return y + 1;
    return 0;
}

}  // namespace

void SpawnController::Update() {
    DELAY -= Time::deltaTime();
    if (DELAY > 0) return;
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
    JewelSpawner* sp = JewelSpawner::spawn.get();
    if (!sp) return;
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x) {
            JewelObj* j = sp->pieceAt(x, y);
            if (!j || isLocked(x, y)) continue;
            j->getNewPosition();
        }
}

void SpawnController::Spawn() {
    JewelSpawner* sp = JewelSpawner::spawn.get();
    GribManager* g = GribManager::cell.get();
    EffectSpawner* fx = EffectSpawner::effect.get();
    if (sp && g) {
        for (int x = 0; x < kBoardWidth; ++x) {
            int counter = 0;
            for (int y = firstFillableRow(x); y < kBoardHeight; ++y) {
                if (!isPlaying() || !g->GribCell[x][y] || sp->pieceAt(x, y)) continue;
                GameObject* obj = sp->JewelInstantiate(x, y);
                if (!obj) continue;
                JewelObj* j = obj->getComponent<JewelObj>();
                if (PLayerInfo::MODE == 1 && Random::value() > 0.99f && j) {
                    j->jewel.JewelPower = GameController::TIME;
                    if (fx) fx->Clock(obj);
                }
                obj->transform().setLocalPosition({float(x), float(10 + counter), 0});
                ++counter;
                if (j)
                    j->startRoutine(
                        Ulti::IEDrop(obj, Vec2{float(x), float(y)}, GameController::DROP_SPEED));
                if (j && j->render) j->render->enabled = true;
            }
        }
    }
    startRoutine(checkNomoremove());
}

Routine SpawnController::checkNomoremove() {
    co_await wait::seconds(0.5f);
    Supporter* s = Supporter::sp.get();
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
    if (JewelSpawner* sp = JewelSpawner::spawn.get())
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (JewelObj* j = sp->pieceAt(x, y))
                    if (j->jewel.JewelType <= 98) j->JewelDisable();
    co_await wait::seconds(0.7f);
    if (JewelSpawner* sp = JewelSpawner::spawn.get()) sp->startRoutine(sp->Respawn());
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
    gc->isShowStar = false;
    gc->ShowStar();
    gc->isStar = true;
}

}  // namespace zs
