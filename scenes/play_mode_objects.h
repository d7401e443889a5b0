#pragma once

namespace zs {

// Creates the play scene's objects of the two modes: the goal panel with its
// five goal slots, the classic panel (round banner, target, bonus and award
// frames, item buttons), the award panel with its two choices, and the
// templates of the special pieces. Links them to the LevelSetup and
// ClassicRounds behaviours (found in the scene, or made here). Call inside the
// play scene's batch, after the play controls are built.
void buildPlayModeObjects();

}  // namespace zs
