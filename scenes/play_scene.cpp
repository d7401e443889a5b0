// The play scene: camera, board and the play controls, in the 480 x 800
// portrait design (the board's 7 x 9 slots of 0.72 units fill the lower part
// of the screen, the interface sits above and below it).
#include "board/board_templates.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "scenes/play_control_objects.h"
#include "scenes/play_mode_objects.h"
#include "scenes/scene_list.h"
#include "scenes/tutorial_objects.h"

namespace zs {

namespace {

void buildPlayScene() {
    Engine::Batch batch;
    GameObject* cameraObject = Engine::get().createObject("Main Camera");
    cameraObject->transform().setLocalPosition({0, 0, -10});
    auto* camera = cameraObject->addComponent<Camera>();
    camera->orthographicSize = 4.8f;
    Camera::setMain(camera);
    buildBoardObjects();
    buildPlayControlObjects();
    buildPlayModeObjects();
    buildTutorialObjects();
}

}  // namespace

void registerPlayScene() {
    Engine::registerScene("PlayScene", buildPlayScene);
}

}  // namespace zs
