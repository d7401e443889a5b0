#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace zs {

// The play scene's background picture, chosen by the level's band.
class SetBackground : public BehaviourT<SetBackground> {
public:
    std::vector<SpriteRef> Background;

    void Start() override;
};

}  // namespace zs
