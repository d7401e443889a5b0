#pragma once

namespace zs {

// Keyboard and controller play. The focus ring's frame picture, once for
// the run (registerGame calls it).
void setUpKeyboardFocus();
// The board cursor of the play scene, with its picture; the play scene's
// builder calls it after the play controls are built.
void attachBoardCursor();

}  // namespace zs
