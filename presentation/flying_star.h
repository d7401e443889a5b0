#pragma once

#include "platform/engine/engine.h"

namespace zs {

// The flying star: rises to the middle of the board, then follows the star
// piece, shows it and goes.
class FlyingStar : public BehaviourT<FlyingStar> {
public:
    // How close an axis must come to snap, and the speeds per axis.
    static constexpr float kSnap = 0.15f;
    static constexpr float kSpeedX = 6;
    static constexpr float kSpeedY = 8;

    float targetX = -1;
    float targetY = -1;
    bool following = false;

    void Start() override;
    void Update() override;

    // One step along an axis towards `target` (−1: none); returns the new
    // coordinate and clears the target once it snaps.
    static float step(float current, float& target, float speed, float dt);

private:
    Routine fly();
};

}  // namespace zs
