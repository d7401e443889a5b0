/*
 * Sets the scale again each frame, so other changes don't last.
 */
#include "presentation/jewel_scale.h"

namespace zs {

void JewelScale::Update() {
    transform().setLocalScale({0.2f, 0.2f, 1});
}

}  // namespace zs
