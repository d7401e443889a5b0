#pragma once

#include "platform/engine/engine.h"

namespace zs {

// Shrinks its object evenly on screens narrower than its design size, so
// that nothing is cut at the sides; wider screens leave it alone.
class NarrowScreenFit : public BehaviourT<NarrowScreenFit> {
public:
    float designWidth = 480;
    float designHeight = 800;
    Ref<GameObject> fitted;
    float baseRatio = 0;
    float percentScale = 1;

    void Start() override;
};

}  // namespace zs
