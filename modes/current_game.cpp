/*
 * Ties play's scoring to the scene's game and puts the level, best and zero score on display.
 * Awake must run before Start, which reads the chosen level without testing it.
 */
#include "modes/current_game.h"

#include "platform/render/text_mesh.h"
#include "play/play_events.h"
#include "play/score_keeper.h"
#include "session/game_session.h"

namespace zs {

void CurrentGame::Awake() {
    instance = Ref<CurrentGame>(this);
    // Play scores into this game's score while it exists.
    playEvents().score = [self = Ref<CurrentGame>(this)]() -> int* {
        // Gives null once this object is gone, so callers must test the pointer.
        return self ? &self->score : nullptr;
    };
    GameSession& s = session();
    if (!s.chosenLevel) s.chosenLevel = std::make_shared<LevelRecord>();
    s.background = s.chosenLevel->background;
}

void CurrentGame::Start() {
    score = 0;
    if (levelNumber) levelNumber->text = std::to_string(session().chosenLevel->level);
    if (ScoreKeeper* e = ScoreKeeper::instance.get()) {
        e->showLevel(session().chosenLevel->level);
        e->showBest(session().chosenLevel->bestScore);
        e->showScore(0);
    }
}

}  // namespace zs
