/*
 * Destroys its own object when "removeSelf" is called by name.
 */
#include "presentation/one_shot_effect.h"

namespace zs {

void OneShotEffect::bindNames() {
    bindMethod("removeSelf", [this] { removeSelf(); });
}

void OneShotEffect::removeSelf() {
    Engine::get().destroy(gameObject());
}

}  // namespace zs
