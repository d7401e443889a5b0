// The play scene: camera, board and the play controls, in the 480 x 800
// portrait design (the board's 7 x 9 slots of 0.72 units fill the lower part
// of the screen, the interface sits above and below it).
#include "board/cell_grid.h"
#include "board/piece_spawner.h"
#include "platform/engine/engine.h"
#include "platform/render/prepared_pictures.h"
#include "scenes/board_templates.h"
#include "scenes/confirm_panel.h"
#include "scenes/keyboard_play.h"
#include "scenes/play_control_objects.h"
#include "scenes/play_mode_objects.h"
#include "scenes/reward_screen.h"
#include "scenes/scene_list.h"
#include "scenes/scene_objects.h"
#include "scenes/tutorial_objects.h"
#include "scenes/visual_attachments.h"
#include "session/stored_names.h"

namespace zs {

namespace {

void buildPlayScene() {
    Engine::Batch batch;
    mainCamera();
    ensureSaveNotice();
    BoardObjects board = buildBoardObjects();
    // The faces the spawner and the grid hand out, prepared with the scene.
    auto prepare = [](GameObject* drawn, const std::vector<SpriteRef>& sprites) {
        drawn->addComponent<PreparedPictures>()->sprites = sprites;
    };
    if (auto* spawner = Engine::get().findObjectOfType<PieceSpawner>())
        prepare(board.animalTemplate->transform().getChild(0)->gameObject(), spawner->pieceSprites);
    if (auto* grid = Engine::get().findObjectOfType<CellGrid>())
        prepare(board.cellTemplate, grid->cellSprites);
    buildPlayControlObjects();
    attachBoardCursor();
    buildPlayModeObjects();
    buildRewardScreen();
    buildTutorialObjects();
    attachPlayVisuals();
    buildGameKeeper();
}

}  // namespace

void registerPlayScene() {
    Engine::registerScene(kPlayScene, buildPlayScene);
}

}  // namespace zs
