#pragma once

#include "platform/engine/engine.h"

namespace zs {

class GameController;

// A scene button's bomb on the selected piece alone.
class OneBomb : public BehaviourT<OneBomb> {
public:
    Ref<GameController> turnController;

    void Start() override;
    void bombOne();

private:
    Routine blockForRefill();
};

}  // namespace zs
