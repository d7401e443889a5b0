#pragma once

#include "platform/engine/engine.h"

namespace zs {

// The home scene: menu music, the note of the very first start, and the
// back key (or the exit button) leaves the game.
class HomeScreen : public BehaviourT<HomeScreen> {
public:
    static constexpr const char* kFirstGameKey = "FirstGame";

    void Start() override;
    void Update() override;
    void quitGame();

protected:
    void bindNames() override;
};

}  // namespace zs
