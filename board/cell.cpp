/*
 * Draws one board cell and applies the two changes it goes through in play: losing its effect and
 * losing a layer. Both changes work on data, which setSprite also reads to keep the overlay in
 * step with the background. removeEffect ends by asking the piece on the cell to look for runs,
 * while removeLayer starts the change clip. The method bound in bindNames redraws the cell when
 * the clip's event calls it.
 */
#include "board/cell.h"

#include "audio/sound_player.h"
#include "board/board_events.h"
#include "board/cell_grid.h"
#include "board/piece.h"
#include "board/piece_clips.h"
#include "board/piece_spawner.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "session/stored_names.h"

namespace zs {

void Cell::bindNames() {
    bindMethod(kCellSpriteEvent, [this] { restoreSprite(); });
}

void Cell::setSprite(int type) {
    CellGrid* cellGrid = CellGrid::instance.get();
    if (auto* r = gameObject()->getComponent<SpriteRenderer>(); r && cellGrid)
        r->sprite = cellGrid->cellSprite(type);
    // The overlay follows data.effect, so data has to be filled in before the first setSprite
    // call.
    setOverlaySprite(data.effect);
}

void Cell::setOverlaySprite(int effectCode) {
    // The overlay is the first child; a cell object without children simply shows no effect.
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
    const BoardEvents& events = boardEvents();
    SoundPlayer* snd = SoundPlayer::instance.get();
    if (data.effect == effect::kLock) {
        if (events.lockBroken) events.lockBroken(data.slot);
        if (snd) snd->lockBreak();
    } else if (data.effect == effect::kIce) {
        Log::debug("ice broken");
        if (events.iceBroken) events.iceBroken(data.slot);
        if (snd) snd->iceBreak();
    }
    // Cleared before the run check, because CellGrid::effectAt reads this field and would still
    // report the effect to anything asking during checkRuns.
    data.effect = 0;
    if (PieceSpawner* sp = PieceSpawner::instance.get())
        if (Piece* piece = sp->pieceAt(slotIndex(data.slot.x), slotIndex(data.slot.y)))
            piece->checkRuns();
}

void Cell::removeLayer() {
    // With 3 layers a call leaves 2 and only plays the clip; with 2 it leaves 1 and also reports
    // the cell as cleared. At 1 or 0 nothing happens, so the report cannot repeat.
    if (data.layers < 2) return;
    --data.layers;
    playChangeClip();
    if (data.layers != 1) return;
    if (auto& cleared = boardEvents().layeredCellCleared) cleared();
}

void Cell::playChangeClip() {
    playClip(gameObject(), kCellChangeClip);
}

void Cell::restoreSprite() {
    // The clip's last frame puts back the level's own cell look.
    auto& style = boardEvents().gridStyle;
    setSprite(style ? style() : 0);
}

}  // namespace zs
