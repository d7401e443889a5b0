#include "scenes/game_registration.h"

#include "platform/engine/engine_systems.h"
#include "scenes/scene_list.h"

namespace zs {

void registerGame() {
    registerEngineSystems();
    registerEmptyScene();
    registerLoadingScene();
    registerHomeScene();
    registerMapScene();
    registerPlayScene();
    registerDemoScenes();
}

}  // namespace zs
