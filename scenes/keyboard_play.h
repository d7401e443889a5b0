#pragma once

namespace zs {

// Keyboard and controller play on the board: the board cursor of the play scene, with its picture;
// the play scene's builder calls it after the play controls are built.
void attachBoardCursor();

}  // namespace zs
