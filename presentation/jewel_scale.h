#pragma once

#include "platform/engine/engine.h"

namespace zs {

// Holds its object at a fifth of unit scale, whatever its animation does.
class JewelScale : public BehaviourT<JewelScale> {
public:
    void Update() override;
};

}  // namespace zs
