#pragma once

#include "platform/engine/engine.h"

namespace zs {

// Holds its object at a fifth of unit scale, whatever its animation does.
class PieceScale : public BehaviourT<PieceScale> {
public:
    void Update() override;
};

}  // namespace zs
