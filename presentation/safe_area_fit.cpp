/*
 * Sets both offsets of its rectangle from ScreenFit once, on waking; without a RectTransform it
 * does nothing.
 */
#include "presentation/safe_area_fit.h"

#include "platform/ui/rect_transform.h"
#include "presentation/screen_fit.h"

namespace zs {

void SafeAreaFit::Awake() {
    auto* rect = gameObject()->getComponent<RectTransform>();
    if (!rect) return;
    ScreenFit::setOffsetMax(*rect, ScreenFit::upperOffset());
    ScreenFit::setOffsetMin(*rect, ScreenFit::lowerOffset());
}

}  // namespace zs
