/*
 * Copies the image's fill into the slider after the frame's updates.
 */
#include "play/top_timebarl_path.h"

#include "platform/ui/widgets.h"

namespace zs {

void TopTimebarlPath::LateUpdate() {
    if (image && slider) slider->value = image->fillAmount;
}

}  // namespace zs
