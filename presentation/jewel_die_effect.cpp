/*
 * Moves and shrinks its object over one second, then removes it at 1.5 seconds.
 */
#include "presentation/jewel_die_effect.h"

#include "platform/tween/tween.h"

namespace zs {

void JewelDieEffect::Start() {
    Tween::move(gameObject(), target, 1.0f);
    Tween::scale(gameObject(), transform().localScale() * 0.4f, 1.0f);
    Engine::get().destroy(gameObject(), 1.5f);
}

}  // namespace zs
