#pragma once

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

// A copy of a destroyed piece that flies to its goal and shrinks on the way.
class FlyingPiece : public BehaviourT<FlyingPiece> {
public:
    Vec3 target{};

    void Start() override;
};

}  // namespace zs
