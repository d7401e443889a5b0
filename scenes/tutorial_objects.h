#pragma once

namespace zs {

// Creates the play scene's guided tutorial: the Tutorial behaviour, its
// light circles, finger, tap bubble, dimming overlay and speech bubble, and
// its links to the interface parts the tour points at. Called by the play
// scene builder inside its batch, after the board, controls and mode objects.
void buildTutorialObjects();

}  // namespace zs
