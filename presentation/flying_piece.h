#pragma once

#include "board/board_events.h"
#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

// A copy of a destroyed piece that flies to its goal and shrinks on the way.
class FlyingPiece : public BehaviourT<FlyingPiece>, public PieceFlight {
public:
    Vec3 target{};

    void flyTo(Vec3 goal) override { target = goal; }

    void Start() override;
};

}  // namespace zs
