#include "presentation/glass_effect.h"

#include "platform/animation/animation.h"
#include "platform/render/sprite_renderer.h"

namespace zs {

void GlassEffect::bindNames() {
    bindMethod("stopAnimator", [this] { stopAnimator(); });
}

void GlassEffect::stopAnimator() {
    if (animator) animator->setEnabled(false);
}

}  // namespace zs
