#include "platform/engine/engine.h"
#include "scenes/scene_list.h"
#include "session/stored_names.h"

namespace zs {

void registerEmptyScene() {
    // A scene with nothing in it; the starting point of tools and tests.
    Engine::registerScene(kEmptyScene, [] {});
}

}  // namespace zs
