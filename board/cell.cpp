#include "board/cell.h"

#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_clips.h"
#include "board/piece_spawner.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "presentation/sound_player.h"

namespace zs {

void Cell::bindNames() {
    bindMethod("SetSpriteEvent", [this] { restoreSprite(); });
}

void Cell::setSprite(int type) {
    CellGrid* cellGrid = CellGrid::instance.get();
    if (auto* r = gameObject()->getComponent<SpriteRenderer>(); r && cellGrid)
        r->sprite = cellGrid->cellSprite(type);
    setOverlaySprite(data.effect);
}

void Cell::setOverlaySprite(int effectCode) {
    if (transform().childCount() == 0) return;
    GameObject* overlay = transform().getChild(0)->gameObject();
    if (effectCode >= 1) {
        overlay->setActive(true);
        CellGrid* cellGrid = CellGrid::instance.get();
        if (auto* r = overlay->getComponent<SpriteRenderer>(); r && cellGrid)
            r->sprite = cellGrid->cellSprite(effectCode);
    } else {
        overlay->setActive(false);
    }
}

void Cell::removeEffect() {
    if (data.effect < 1) return;
    if (transform().childCount() > 0) transform().getChild(0)->gameObject()->setActive(false);
    EffectSpawner* fx = EffectSpawner::effect.get();
    SoundPlayer* snd = SoundPlayer::instance.get();
    if (data.effect == effect::kLock) {
        if (fx) fx->LockCrash(data.slot);
        if (snd) snd->lockBreak();
    } else if (data.effect == effect::kIce) {
        Log::info("火箭");
        if (fx) fx->IceCrash(data.slot);
        if (snd) snd->iceBreak();
    }
    data.effect = 0;
    if (PieceSpawner* sp = PieceSpawner::instance.get())
        if (Piece* piece = sp->pieceAt(slotIndex(data.slot.x), slotIndex(data.slot.y)))
            piece->checkRuns();
}

void Cell::removeLayer() {
    if (data.layers < 2) return;
    --data.layers;
    playChangeClip();
    if (data.layers != 1) return;
    GameController* gc = GameController::action.get();
    if (!gc) return;
    --gc->CellNotEmpty;
    if (gc->CellNotEmpty == 0) gc->isShowStar = true;
}

void Cell::playChangeClip() {
    playClip(gameObject(), "CellChangeSprite");
}

void Cell::restoreSprite() {
    setSprite(0);
}

}  // namespace zs
