#include "play/clock_bar.h"

#include "platform/ui/widgets.h"

namespace zs {

void ClockBar::LateUpdate() {
    if (image && slider) slider->value = image->fillAmount;
}

}  // namespace zs
