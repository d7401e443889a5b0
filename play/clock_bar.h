#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Image;
class Slider;

// Mirrors a filled image onto a slider after every frame's updates.
class ClockBar : public BehaviourT<ClockBar> {
public:
    Ref<Image> image;
    Ref<Slider> slider;
    void LateUpdate() override;
};

}  // namespace zs
