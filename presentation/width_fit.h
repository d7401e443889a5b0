#pragma once

#include "platform/engine/engine.h"

namespace zs {

// Stretches or narrows its object along x so that a layout made for the
// 480 x 800 design fills the screen's width.
class WidthFit : public BehaviourT<WidthFit> {
public:
    static inline float designWidth = 480;
    static inline float designHeight = 800;

    Ref<GameObject> fitted;
    float baseRatio = 0;
    float percentScale = 1;

    void Start() override;
};

}  // namespace zs
