#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Text;

// The level-lost panel: shows the score and the best score; a classic game
// also keeps its classic high score. Computes once, when first shown.
class LoseUI : public BehaviourT<LoseUI> {
public:
    Ref<Text> Score;
    Ref<Text> Best;

    void Start() override;

    // The best score to show; in classic mode a higher score becomes the
    // stored classic high score.
    int getBestScore(int score);

    int shownScore() const { return playerScore; }

private:
    int playerScore = 0;
};

}  // namespace zs
