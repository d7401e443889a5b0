#pragma once

#include "platform/engine/engine.h"

namespace zs {

// Stretches or narrows its object along x so that a layout made for the
// 480 x 800 design fills the screen's width.
class MultiResolution : public BehaviourT<MultiResolution> {
public:
    static inline float BASE_WIDTH = 480;
    static inline float BASE_HEIGHT = 800;

    Ref<GameObject> m_tranform;
    float baseRatio = 0;
    float percentScale = 1;

    void Start() override;
};

}  // namespace zs
