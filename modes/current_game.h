#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace zs {

class TextMesh;

// The game in play: its score and the level number shown on the play
// screen. One per play scene.
class CurrentGame : public BehaviourT<CurrentGame> {
public:
    static inline Ref<CurrentGame> instance;
    static constexpr const char* kClassicHighScoreKey = "classichightscore";

    int score = 0;
    Ref<TextMesh> levelNumber;

    void Awake() override;
    void Start() override;
};

}  // namespace zs
