#include "scenes/game_registration.h"

#include "board/board_events.h"
#include "modes/goal_slot.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_systems.h"
#include "play/play_events.h"
#include "progress/navigator.h"
#include "scenes/scene_list.h"
#include "session/game_session.h"

namespace zs {

namespace {

// Clears what the scene's handlers connected to play and connects the
// run-wide parts: the scene changes and the goal panel's reading.
void connectPlay() {
    playEvents() = PlayEvents{};
    connectPlayNavigation();
    connectGoalAnimals();
}

}  // namespace

void registerGame() {
    registerEngineSystems();
    // A fresh world is one call: Engine::reset() also starts a new game session.
    Engine::get().addHook(Engine::Phase::Reset, "game_session.reset", [] { GameSession::reset(); });
    // ... and drops whatever answered the board's calls.
    Engine::get().addHook(Engine::Phase::Reset, "board_events.reset", [] { boardEvents() = {}; });
    Engine::get().addHook(Engine::Phase::Reset, "play_events.reset", connectPlay);
    connectPlay();
    registerEmptyScene();
    registerLoadingScene();
    registerHomeScene();
    registerMapScene();
    registerPlayScene();
    registerDemoScenes();
}

}  // namespace zs
