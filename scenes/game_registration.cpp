#include "scenes/game_registration.h"

#include "platform/engine/engine.h"
#include "platform/engine/engine_systems.h"
#include "play/play_signals.h"
#include "scenes/scene_list.h"
#include "session/game_session.h"

namespace zs {

void registerGame() {
    registerEngineSystems();
    // A fresh world is one call: Engine::reset() also starts a new game session.
    Engine::get().addHook(Engine::Phase::Reset, "game_session.reset", [] { GameSession::reset(); });
    Engine::get().addHook(Engine::Phase::Reset, "play_signals.reset", [] { PlaySignals::reset(); });
    registerEmptyScene();
    registerLoadingScene();
    registerHomeScene();
    registerMapScene();
    registerPlayScene();
    registerDemoScenes();
}

}  // namespace zs
