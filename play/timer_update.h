#pragma once

#include "platform/engine/engine.h"

namespace zs {

// Drives the level clock every frame while enabled.
class TimerUpdate : public BehaviourT<TimerUpdate> {
public:
    void Update() override;
};

}  // namespace zs
