#include "progress/map_navigation.h"

#include "progress/button_action_controller.h"

namespace zs {

void mapStartLevel(std::shared_ptr<Player> record) {
    // The very record of the progress list: the play scene's win updates it.
    ensureButtonActionController().ArcadeScene(std::move(record));
}

void mapGoHome() {
    ensureButtonActionController().HomeScene();
}

}  // namespace zs
