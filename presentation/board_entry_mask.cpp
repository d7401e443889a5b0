/*
 * Hides the renderers of pieces above the board's top edge and restores them once the pieces are
 * down. Each frame first releases renderers from hidden_, then adds new ones.
 */
#include "presentation/board_entry_mask.h"

#include <algorithm>

#include "board/piece.h"
#include "board/piece_spawner.h"
#include "platform/render/sprite_renderer.h"

namespace zs {

void BoardEntryMask::LateUpdate() {
    // Pieces that came down onto the board show again.
    std::erase_if(hidden_, [](const Ref<SpriteRenderer>& r) {
        SpriteRenderer* renderer = r.get();
        if (!renderer) return true;
        Transform* piece = &renderer->transform();
        while (piece && !piece->gameObject()->getComponent<Piece>()) piece = piece->parent();
        // A centre at 9 stays hidden, while one at 8.5 or lower shows again.
        if (piece && hides(piece->localPosition().y)) return false;
        renderer->enabled = true;
        return true;
    });
    PieceSpawner* spawner = PieceSpawner::instance.get();
    GameObject* parent = spawner ? spawner->pieceParent.get() : nullptr;
    if (!parent) return;
    for (Piece* piece : parent->getComponentsInChildren<Piece>()) {
        if (!hides(piece->transform().localPosition().y)) continue;
        for (SpriteRenderer* r : piece->gameObject()->getComponentsInChildren<SpriteRenderer>()) {
            // Renderers already off are left out, so none is listed twice or later switched on by
            // mistake.
            if (!r->enabled) continue;
            r->enabled = false;
            hidden_.emplace_back(r);
        }
    }
}

}  // namespace zs
