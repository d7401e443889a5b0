/*
 * Takes a factor from ScreenFit once, at Start, and applies it only below 1: at 0.9 an x scale of
 * 2 becomes 1.8.
 */
#include "presentation/narrow_screen_fit.h"

#include "platform/render/screen.h"
#include "presentation/screen_fit.h"

namespace zs {

void NarrowScreenFit::Start() {
    fitted = Ref<GameObject>(gameObject());
    baseRatio = ScreenFit::baseRatio(designWidth, designHeight, Screen::height());
    percentScale = ScreenFit::percentScale(baseRatio, Screen::width());
    if (percentScale >= 1) return;
    Vec3 s = transform().localScale();
    transform().setLocalScale({s.x * percentScale, s.y * percentScale, 1});
}

}  // namespace zs
