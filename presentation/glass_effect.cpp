/*
 * Switches its animator off when called by name, or does nothing without one.
 */
#include "presentation/glass_effect.h"

#include "platform/animation/animation.h"

namespace zs {

void GlassEffect::bindNames() {
    bindMethod("stopAnimator", [this] { stopAnimator(); });
}

void GlassEffect::stopAnimator() {
    if (animator) animator->setEnabled(false);
}

}  // namespace zs
