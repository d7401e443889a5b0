/*
 * Takes a factor from ScreenFit once, at Start, and applies it only below 1: at 0.8 a y scale of 2
 * becomes 1.6.
 */
#include "presentation/resolution.h"

#include "platform/render/screen.h"
#include "presentation/screen_fit.h"

namespace zs {

void Resolution::Start() {
    m_tranform = Ref<GameObject>(gameObject());
    baseRatio = ScreenFit::baseRatio(BASE_WIDTH, BASE_HEIGHT, Screen::height());
    percentScale = ScreenFit::percentScale(baseRatio, Screen::width());
    if (percentScale >= 1) return;
    Vec3 s = transform().localScale();
    transform().setLocalScale({s.x * percentScale, s.y * percentScale, 1});
}

}  // namespace zs
