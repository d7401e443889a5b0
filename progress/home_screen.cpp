#include "progress/home_screen.h"

#include "audio/music_player.h"
#include "platform/input/input.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "session/action_log.h"
#include "session/stored_names.h"

namespace zs {

void HomeScreen::bindNames() {
    bindMethod("quitGame", [this] { quitGame(); });
}

void HomeScreen::Start() {
    if (MusicPlayer* m = MusicPlayer::instance.get()) m->playMenuMusic();
    PreferenceStore& prefs = PreferenceStore::current();
    if (!prefs.hasKey(kFirstGameKey)) {
        prefs.setString(kFirstGameKey, kFirstGameKey);
        ActionLog::report(kFirstGameEvent);
    }
}

void HomeScreen::Update() {
    if (Input::getKeyDown(Key::Back)) quitGame();
}

void HomeScreen::quitGame() {
    Application::quit();
}

}  // namespace zs
