#include "modes/game_session.h"

#include "platform/render/text_mesh.h"
#include "play/score_keeper.h"

namespace zs {

void GameSession::Awake() {
    instance = Ref<GameSession>(this);
    if (!chosenLevel) chosenLevel = std::make_shared<LevelRecord>();
    background = chosenLevel->background;
}

void GameSession::Start() {
    score = 0;
    if (levelNumber) levelNumber->text = std::to_string(chosenLevel->level);
    if (ScoreKeeper* e = ScoreKeeper::instance.get()) {
        e->showLevel(chosenLevel->level);
        e->showBest(chosenLevel->bestScore);
        e->showScore(0);
    }
}

}  // namespace zs
