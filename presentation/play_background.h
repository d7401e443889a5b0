#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace zs {

// The play scene's background picture, chosen by the level's band.
class PlayBackground : public BehaviourT<PlayBackground> {
public:
    std::vector<SpriteRef> pictures;

    void Start() override;
};

}  // namespace zs
