#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "session/stored_names.h"

namespace zs {

class TextMesh;

// The game in play: its score and the level number shown on the play
// screen. One per play scene.
class CurrentGame : public BehaviourT<CurrentGame> {
public:
    static inline Ref<CurrentGame> instance;

    int score = 0;
    Ref<TextMesh> levelNumber;

    void Awake() override;
    void Start() override;
};

}  // namespace zs
