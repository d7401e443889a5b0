/*
 * Draws one board cell and carries out the removal of its effect and of its layers. The cell
 * record is the state behind both: SetSprite takes the overlay from it, and the two removals
 * change it. RemoveEffect passes control on to the piece standing on the cell, CelltypeProcess to
 * the change clip and to the level's count in GameController.
 */
#include "board/cell_obj.h"

#include "board/grib_manager.h"
#include "board/jewel_obj.h"
#include "board/jewel_spawner.h"
#include "board/piece_clips.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "presentation/sound_controller.h"

namespace zs {

void CellObj::bindNames() {
    bindMethod("SetSpriteEvent", [this] { SetSpriteEvent(); });
}

void CellObj::SetSprite(int type) {
    GribManager* gm = GribManager::cell.get();
    if (auto* r = gameObject()->getComponent<SpriteRenderer>(); r && gm)
        r->sprite = gm->cellSprite(type);
    // Uses the record and not the type argument, so the record must be set before the first call.
    setChilEffectSprite(cell.CellEffect);
}

void CellObj::setChilEffectSprite(int celleffect) {
    // Cells built without a child object have no overlay to switch.
    if (transform().childCount() == 0) return;
    GameObject* overlay = transform().getChild(0)->gameObject();
    if (celleffect >= 1) {
        overlay->setActive(true);
        GribManager* gm = GribManager::cell.get();
        if (auto* r = overlay->getComponent<SpriteRenderer>(); r && gm)
            r->sprite = gm->cellSprite(celleffect);
    } else {
        overlay->setActive(false);
    }
}

void CellObj::RemoveEffect() {
    if (cell.CellEffect < 1) return;
    if (transform().childCount() > 0) transform().getChild(0)->gameObject()->setActive(false);
    EffectSpawner* fx = EffectSpawner::effect.get();
    SoundController* snd = SoundController::Sound.get();
    if (cell.CellEffect == effect::kLock) {
        if (fx) fx->LockCrash(cell.CellPosition);
        if (snd) snd->LockCrash();
    } else if (cell.CellEffect == effect::kIce) {
        Log::info("火箭");
        if (fx) fx->IceCrash(cell.CellPosition);
        if (snd) snd->IceCrash();
    }
    // Must come before RuleChecker: the match scan stops at any slot whose effect is not 0, so
    // neighbours could not match through this cell otherwise.
    cell.CellEffect = 0;
    if (JewelSpawner* sp = JewelSpawner::spawn.get())
        if (JewelObj* piece =
                sp->pieceAt(slotIndex(cell.CellPosition.x), slotIndex(cell.CellPosition.y)))
            piece->RuleChecker();
}

void CellObj::CelltypeProcess() {
    // Types 0 and 1 have no layer to lose, which keeps CellNotEmpty from being lowered twice for
    // one cell.
    if (cell.CellType < 2) return;
    --cell.CellType;
    runAnim();
    // Going from 3 to 2 ends here; only the step from 2 to 1 counts towards the level.
    if (cell.CellType != 1) return;
    GameController* gc = GameController::action.get();
    if (!gc) return;
    --gc->CellNotEmpty;
    // The star is released by the call that brings the count to exactly 0.
    if (gc->CellNotEmpty == 0) gc->isShowStar = true;
}

void CellObj::runAnim() {
    playClip(gameObject(), "CellChangeSprite");
}

void CellObj::SetSpriteEvent() {
    SetSprite(0);
}

}  // namespace zs
