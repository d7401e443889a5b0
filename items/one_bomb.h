#pragma once

#include "platform/engine/engine.h"

namespace zs {

class GameController;

// A scene button's bomb on the selected piece alone.
class OneBomb : public BehaviourT<OneBomb> {
public:
    Ref<GameController> gameController;

    void Start() override;
    void ClickGetOne();

private:
    Routine PDestroyType();
};

}  // namespace zs
