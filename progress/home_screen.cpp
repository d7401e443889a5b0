/*
 * Runs the home screen and decides which question the player meets first. Start plays the music,
 * reports the first game once and shows the start notices once per navigator. Questions go through
 * ConfirmPrompt, and the chosen answers lead on to the navigator or to quitting.
 */
#include "progress/home_screen.h"

#include <string>

#include "audio/music_player.h"
#include "modes/saved_game.h"
#include "platform/input/input.h"
#include "platform/services/application.h"
#include "platform/store/preference_store.h"
#include "progress/confirm_prompt.h"
#include "progress/navigator.h"
#include "session/action_log.h"
#include "session/stored_names.h"

namespace zs {

void HomeScreen::bindNames() {
    bindMethod("quitGame", [this] { quitGame(); });
    bindMethod("chooseClassic", [this] { chooseClassic(); });
}

void HomeScreen::Start() {
    if (MusicPlayer* m = MusicPlayer::instance.get()) m->playMenuMusic();
    PreferenceStore& prefs = PreferenceStore::current();
    if (!prefs.hasKey(kFirstGameKey)) {
        prefs.setString(kFirstGameKey, kFirstGameKey);
        ActionLog::report(kFirstGameEvent);
    }
    Navigator& nav = ensureNavigator();
    if (!nav.startNoticesShown) {
        // The mark lives in the navigator and not in this screen, so a later HomeScreen that gets
        // the same navigator skips the notices.
        nav.startNoticesShown = true;
        showStartNotices();
    }
}

void HomeScreen::Update() {
    // An open panel answers the back key itself.
    ConfirmPrompt* prompt = ConfirmPrompt::instance.get();
    // Without the isOpen test, a back press on an open panel would replace its question with the
    // quit question.
    if (Input::getKeyDown(Key::Back) && !(prompt && prompt->isOpen())) quitGame();
}

void HomeScreen::quitGame() {
    if (ConfirmPrompt* prompt = ConfirmPrompt::instance.get())
        prompt->askQuit();
    else
        Application::quit();
}

void HomeScreen::chooseClassic() {
    if (!offerClassicGame()) ensureNavigator().openClassic(1);
}

// The panel holds one question, so the classic offer waits until the notice about the unfinished
// level is answered.
void HomeScreen::showStartNotices() {
    ConfirmPrompt* prompt = ConfirmPrompt::instance.get();
    if (!prompt) return;
    if (std::optional<int> level = takeUnfinishedLevel()) {
        // The answer comes later, so the action holds a reference and tests it before calling back
        // into this screen.
        Ref<HomeScreen> self(this);
        prompt->ask({.text = "Your last game of level " + std::to_string(*level) +
                             " was not finished; it starts again.",
                     .yes = "OK",
                     .no = "",
                     .onYes = [self] {
                         if (self) self->offerClassicGame();
                     }});
        return;
    }
    offerClassicGame();
}

bool HomeScreen::offerClassicGame() {
    ConfirmPrompt* prompt = ConfirmPrompt::instance.get();
    std::optional<ClassicSnapshot> save = readClassicSave();
    if (!prompt || !save) return false;
    // onBack is set although it does nothing: without it the back key would count as No and start
    // a new game.
    prompt->ask({.text = "Continue your classic game?\nRound " + std::to_string(save->round) +
                         ", " + std::to_string(save->score) + " points",
                 .yes = "Continue",
                 .no = "New game",
                 .onYes = [] { ensureNavigator().continueClassic(); },
                 .onNo = [] { ensureNavigator().openClassic(1); },
                 // Back only closes the offer: the game stays saved.
                 .onBack = [] {}});
    return true;
}

}  // namespace zs
