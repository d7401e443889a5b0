/*
 * Switches the object's picture off and stops its animator when "hide" is called by name; the
 * object itself stays.
 */
#include "presentation/fish_effect.h"

#include "platform/animation/animation.h"
#include "platform/render/sprite_renderer.h"

namespace zs {

void FishEffect::bindNames() {
    bindMethod("hide", [this] { hide(); });
}

void FishEffect::hide() {
    if (auto* r = gameObject()->getComponent<SpriteRenderer>()) r->enabled = false;
    if (auto* a = gameObject()->getComponent<Animator>()) a->setEnabled(false);
}

}  // namespace zs
