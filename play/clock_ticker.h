#pragma once

#include "platform/engine/engine.h"

namespace zs {

// Drives the level clock every frame while enabled.
class ClockTicker : public BehaviourT<ClockTicker> {
public:
    void Update() override;
};

}  // namespace zs
