/*
 * Sets the rectangle's edge offsets to the safe-area offsets outright, replacing any earlier ones,
 * with both x offsets becoming 0.
 */
#include "presentation/ui_shipei.h"

#include "platform/ui/rect_transform.h"
#include "presentation/screen_fit.h"

namespace zs {

void UIShipei::Awake() {
    auto* rect = gameObject()->getComponent<RectTransform>();
    if (!rect) return;
    ScreenFit::setOffsetMax(*rect, ScreenFit::upperOffset());
    ScreenFit::setOffsetMin(*rect, ScreenFit::lowerOffset());
}

}  // namespace zs
