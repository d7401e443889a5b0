#pragma once

#include "platform/engine/engine.h"
#include "session/stored_names.h"

namespace zs {

// The home scene: menu music, the note of the very first start, and the
// back key (or the exit button) asks before leaving the game. The first
// home visit of a run tells what the last run left: a level game that was
// not finished, a classic game to continue.
class HomeScreen : public BehaviourT<HomeScreen> {
public:
    void Start() override;
    void Update() override;
    // Asks "Quit the game?" on the scene's confirm panel; quits at once
    // without one.
    void quitGame();
    // The classic button: offers the saved classic game when there is one,
    // else starts a new one.
    void chooseClassic();

protected:
    void bindNames() override;

private:
    void showStartNotices();
    // Offers the saved classic game; false when there is none to offer.
    bool offerClassicGame();
};

}  // namespace zs
