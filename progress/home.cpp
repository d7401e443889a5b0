/*
 * Starts the menu music, reports the first game once per preference store, and quits on the back
 * key without asking.
 */
#include "progress/home.h"

#include "platform/input/input.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "presentation/music_controller.h"
#include "services/record_player_actions.h"

namespace zs {

void Home::bindNames() {
    bindMethod("ExitOK", [this] { ExitOK(); });
}

void Home::Start() {
    if (MusicController* m = MusicController::Music.get()) m->BG_menu();
    PreferenceStore& prefs = PreferenceStore::current();
    if (!prefs.hasKey(KEY_FIRST_GAME)) {
        // Only the presence of the key is tested, so its own name serves as the value.
        prefs.setString(KEY_FIRST_GAME, KEY_FIRST_GAME);
        RecordPlayerActions::RecordOperationSequence("First Game");
    }
}

void Home::Update() {
    if (Input::getKeyDown(Key::Back)) ExitOK();
}

void Home::ExitOK() {
    Application::quit();
}

}  // namespace zs
