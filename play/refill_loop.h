#pragma once

#include "platform/engine/engine.h"
#include "play/cascade_chain.h"

namespace zs {

// The drop-and-refill loop: armed by refill requests, it lets pieces fall,
// drops new pieces in from above the board and checks for a move. The
// behaviour's enabled flag is the armed state.
class RefillLoop : public BehaviourT<RefillLoop> {
public:
    // Countdown to the next pass, in seconds of scaled time.
    float countdown = 0;

    void Update() override;

    Routine runPass();
    void dropPieces();
    void spawnPieces();
    Routine checkForMove();
    Routine reshuffle();
    void bonusPowerStep();
    void starStep();

    // Passes and reshuffles started, for tests and the scenario dump.
    int passCount = 0;
    int reshuffleCount = 0;
    // The cascade steps of the turn, which the passes advance.
    CascadeChain chain;
};

}  // namespace zs
