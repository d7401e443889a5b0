#include "presentation/one_shot_effect.h"

#include "platform/animation/animation.h"
#include "platform/render/sprite_renderer.h"

namespace zs {

void OneShotEffect::bindNames() {
    bindMethod("hide", [this] { hide(); });
    bindMethod("removeSelf", [this] { removeSelf(); });
}

void OneShotEffect::hide() {
    if (auto* r = gameObject()->getComponent<SpriteRenderer>()) r->enabled = false;
    if (auto* a = gameObject()->getComponent<Animator>()) a->setEnabled(false);
}

void OneShotEffect::removeSelf() {
    Engine::get().destroy(gameObject());
}

}  // namespace zs
