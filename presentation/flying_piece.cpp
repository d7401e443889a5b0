/*
 * Moves and shrinks the piece over one second, then removes it half a second later.
 */
#include "presentation/flying_piece.h"

#include "platform/tween/tween.h"

namespace zs {

void FlyingPiece::Start() {
    Tween::move(gameObject(), target, 1.0f);
    Tween::scale(gameObject(), transform().localScale() * 0.4f, 1.0f);
    Engine::get().destroy(gameObject(), 1.5f);
}

}  // namespace zs
