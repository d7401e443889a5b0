/*
 * Gives a clip two endings to call by name: one hides the picture and stops the animator but keeps
 * the object, the other destroys the object.
 */
#include "presentation/new_effects.h"

#include "platform/animation/animation.h"
#include "platform/render/sprite_renderer.h"

namespace zs {

void NewEffects::bindNames() {
    bindMethod("DisEnableThis", [this] { DisEnableThis(); });
    bindMethod("FPSEvent", [this] { FPSEvent(); });
}

void NewEffects::DisEnableThis() {
    if (auto* r = gameObject()->getComponent<SpriteRenderer>()) r->enabled = false;
    if (auto* a = gameObject()->getComponent<Animator>()) a->setEnabled(false);
}

void NewEffects::FPSEvent() {
    Engine::get().destroy(gameObject());
}

}  // namespace zs
