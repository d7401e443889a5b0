#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Text;

// The level-lost panel: shows the score and the best score; a classic game
// also keeps its classic high score. Computes once, when first shown.
class LossPanel : public BehaviourT<LossPanel> {
public:
    Ref<Text> scoreText;
    Ref<Text> bestText;

    void Start() override;

    // The best score to show; in classic mode a higher score becomes the
    // stored classic high score.
    int getBestScore(int score);

    int shownScore() const { return shownScore_; }

private:
    int shownScore_ = 0;
};

}  // namespace zs
