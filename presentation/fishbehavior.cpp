/*
 * Switches the object's picture off and stops its animator when "DisEnableThis" is called by name;
 * the object itself stays.
 */
#include "presentation/fishbehavior.h"

#include "platform/animation/animation.h"
#include "platform/render/sprite_renderer.h"

namespace zs {

void Fishbehavior::bindNames() {
    bindMethod("DisEnableThis", [this] { DisEnableThis(); });
}

void Fishbehavior::DisEnableThis() {
    if (auto* r = gameObject()->getComponent<SpriteRenderer>()) r->enabled = false;
    if (auto* a = gameObject()->getComponent<Animator>()) a->setEnabled(false);
}

}  // namespace zs
