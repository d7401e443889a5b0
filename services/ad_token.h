#pragma once

#include "platform/engine/engine.h"

namespace zs {

// The advert token: reports that it was shown, falls down the screen and
// goes once it is low enough or the game is over.
class AdToken : public BehaviourT<AdToken> {
public:
    // Anchored y at or below which the token is gone.
    static constexpr float kLowestY = -1600;
    // How fast the token falls, in design pixels a second of scaled time.
    static constexpr float kFallSpeed = 150;

    void OnEnable() override;
    void Update() override;
};

}  // namespace zs
