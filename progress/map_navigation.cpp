#include "progress/map_navigation.h"

#include "progress/navigator.h"

namespace zs {

void mapStartLevel(std::shared_ptr<LevelRecord> record) {
    // The very record of the progress list: the play scene's win updates it.
    ensureNavigator().openLevel(std::move(record));
}

void mapGoHome() {
    ensureNavigator().goHome();
}

}  // namespace zs
