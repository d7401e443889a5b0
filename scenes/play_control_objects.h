#pragma once

namespace zs {

// Creates the play scene's control objects (turn controller, clock, effects,
// refill loop, mode controllers) and the play interface. Called by the play
// scene builder inside its batch.
void buildPlayControlObjects();

}  // namespace zs
