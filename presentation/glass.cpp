/*
 * Stops the animator held in `amin` when "DisableAnimator" is called by name; without one, nothing
 * happens.
 */
#include "presentation/glass.h"

#include "platform/animation/animation.h"
#include "platform/render/sprite_renderer.h"

namespace zs {

void glass::bindNames() {
    bindMethod("DisableAnimator", [this] { DisableAnimator(); });
}

void glass::DisableAnimator() {
    if (amin) amin->setEnabled(false);
}

}  // namespace zs
