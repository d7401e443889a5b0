#pragma once

#include "platform/engine/engine.h"

namespace zs {

class GameController;

// A scene button's bomb on the selected piece: its row and its column,
// each where the line holds at least two pieces, then the piece itself.
class CrossBomb : public BehaviourT<CrossBomb> {
public:
    Ref<GameController> turnController;

    void Start() override;
    void bombCross();

private:
    Routine blockForRefill();
};

}  // namespace zs
