/*
 * Multiplies the object's x scale once by the screen's width over the design's width at this
 * height, and sets z to 1.
 */
#include "presentation/width_fit.h"

#include "platform/render/screen.h"
#include "presentation/screen_fit.h"

namespace zs {

void WidthFit::Start() {
    fitted = Ref<GameObject>(gameObject());
    baseRatio = ScreenFit::baseRatio(designWidth, designHeight, Screen::height());
    percentScale = ScreenFit::percentScale(baseRatio, Screen::width());
    Vec3 s = transform().localScale();
    transform().setLocalScale({s.x * percentScale, s.y, 1});
}

}  // namespace zs
