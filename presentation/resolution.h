#pragma once

#include "platform/engine/engine.h"

namespace zs {

// Shrinks its object evenly on screens narrower than its design size, so
// that nothing is cut at the sides; wider screens leave it alone.
class Resolution : public BehaviourT<Resolution> {
public:
    float BASE_WIDTH = 480;
    float BASE_HEIGHT = 800;
    Ref<GameObject> m_tranform;
    float baseRatio = 0;
    float percentScale = 1;

    void Start() override;
};

}  // namespace zs
