#pragma once

#include "platform/engine/engine.h"

namespace zs {

// The home scene: menu music, the note of the very first start, and the
// back key (or the exit button) leaves the game.
class Home : public BehaviourT<Home> {
public:
    static constexpr const char* KEY_FIRST_GAME = "FirstGame";

    void Start() override;
    void Update() override;
    void ExitOK();

protected:
    void bindNames() override;
};

}  // namespace zs
