#pragma once

#include "platform/engine/engine.h"

namespace zs {

// The drop-and-refill loop: armed by refill requests, it lets pieces fall,
// drops new pieces in from above the board and checks for a move. The
// behaviour's enabled flag is the armed state.
class SpawnController : public BehaviourT<SpawnController> {
public:
    // Countdown to the next pass, in seconds of scaled time.
    float DELAY = 0;

    void Update() override;

    Routine DropAndSpawn();
    void Drop();
    void Spawn();
    Routine checkNomoremove();
    Routine ReSpawnGrib();
    void BonusPower();
    void ShowStar();

    // Passes and reshuffles started, for tests and the scenario dump.
    int passCount = 0;
    int reshuffleCount = 0;
};

}  // namespace zs
