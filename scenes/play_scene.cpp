// The play scene: camera, board and the play controls, in the 480 x 800
// portrait design (the board's 7 x 9 slots of 0.72 units fill the lower part
// of the screen, the interface sits above and below it).
#include "platform/engine/engine.h"
#include "scenes/board_templates.h"
#include "scenes/play_control_objects.h"
#include "scenes/play_mode_objects.h"
#include "scenes/scene_list.h"
#include "scenes/scene_objects.h"
#include "scenes/tutorial_objects.h"
#include "session/stored_names.h"

namespace zs {

namespace {

void buildPlayScene() {
    Engine::Batch batch;
    mainCamera();
    ensureSaveNotice();
    buildBoardObjects();
    buildPlayControlObjects();
    buildPlayModeObjects();
    buildTutorialObjects();
}

}  // namespace

void registerPlayScene() {
    Engine::registerScene(kPlayScene, buildPlayScene);
}

}  // namespace zs
