#pragma once

#include "platform/engine/engine.h"
#include "session/stored_names.h"

namespace zs {

// The home scene: menu music, the note of the very first start, and the
// back key (or the exit button) leaves the game.
class HomeScreen : public BehaviourT<HomeScreen> {
public:
    void Start() override;
    void Update() override;
    void quitGame();

protected:
    void bindNames() override;
};

}  // namespace zs
