#pragma once

#include "platform/engine/engine.h"

namespace zs {

// The power marker the energy tank puts on a piece (under the piece's face,
// the child "render"): it stays on its piece once its flight has landed and
// goes at the end of the game, or soon after its creation when it never
// reached a piece.
class PowerMarker : public BehaviourT<PowerMarker> {
public:
    // Time after creation by which the marker must sit under a face.
    static constexpr float kLandTime = 1.25f;

    // Set when the flight onto the piece has ended; from then on the marker
    // follows its piece.
    bool landed = false;

    void Start() override;
    void Update() override;

private:
    Routine removeIfLoose();
    bool flying_ = false;
};

}  // namespace zs
