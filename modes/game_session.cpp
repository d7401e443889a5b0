/*
 * Awake makes sure a level record exists and copies its background; Start relies on that record
 * when it resets the score and shows the level number and best score.
 */
#include "modes/game_session.h"

#include "platform/render/text_mesh.h"
#include "play/effect_spawner.h"

namespace zs {

void GameSession::Awake() {
    instance = Ref<GameSession>(this);
    if (!chosenLevel) chosenLevel = std::make_shared<LevelRecord>();
    background = chosenLevel->background;
}

void GameSession::Start() {
    score = 0;
    if (levelNumber) levelNumber->text = std::to_string(chosenLevel->level);
    if (EffectSpawner* e = EffectSpawner::effect.get()) {
        e->SetLevel(chosenLevel->level);
        e->SetBest(chosenLevel->bestScore);
        e->SetScore(0);
    }
}

}  // namespace zs
