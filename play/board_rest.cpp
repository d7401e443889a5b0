/*
 * Answers from the live scene on every call and keeps nothing, testing the controller, play state,
 * refill and blocker before the scan of the slots.
 */
#include "play/board_rest.h"
#include "session/game_session.h"

#include <cmath>

#include "board/piece.h"
#include "board/piece_spawner.h"
#include "platform/physics/collider.h"
#include "play/refill_loop.h"
#include "play/turn_controller.h"

namespace zs {

bool boardAtRest() {
    TurnController* gc = TurnController::instance.get();
    PieceSpawner* sp = PieceSpawner::instance.get();
    if (!gc || !sp || session().playState != PlayState::Playing) return false;
    if (gc->refillLoop && gc->refillLoop->enabled()) return false;
    if (gc->inputBlocker && gc->inputBlocker->activeSelf()) return false;
    for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
            Piece* p = sp->pieceAt(x, y);
            // An empty slot does not count as unrest.
            if (!p) continue;
            Vec3 lp = p->transform().localPosition();
            // A resting piece's local position equals its slot numbers: in slot (2, 5), y = 5.01
            // still counts as moving, y = 5.0005 does not.
            if (std::abs(lp.x - x) > 1e-3f || std::abs(lp.y - y) > 1e-3f) return false;
            auto* c = p->gameObject()->getComponent<Collider2D>();
            if (c && !c->enabled) return false;
        }
    return true;
}

}  // namespace zs
