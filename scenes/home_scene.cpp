// The home scene: the title over the home background, the two mode buttons,
// the music and sound switches and an exit button, in the 480 x 800 design
// (pixels from the bottom left):
//   title art                       centre (240, 590), 460 x 300
//   level-mode button (the map)     centre (240, 370), 320 x 120, "Levels"
//   classic-mode button             centre (240, 230), 320 x 120, "Classic"
//     (the picture's badge at its left, the word on the rest of the pill)
//   classic best score              centre (240, 150)
//   music and sound switches        centres (185, 70) and (295, 70), 90 x 90
//   settings button                 centre (400, 70), 76 x 76
//   exit button                     centre (434, 756), 76 x 76
#include <algorithm>
#include <string>

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "modes/current_game.h"
#include "platform/engine/engine.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "progress/home_screen.h"
#include "progress/navigator.h"
#include "scenes/audio_switches.h"
#include "scenes/confirm_panel.h"
#include "scenes/scene_list.h"
#include "scenes/scene_objects.h"
#include "scenes/settings_panel.h"
#include "scenes/visual_attachments.h"
#include "session/action_log.h"
#include "session/stored_names.h"

namespace zs {

namespace {

// The mode's name on a mode button, right of the picture's round badge:
// the pill's free part runs from x 104 to 304 of the 320 x 120 button.
void modeLabel(Button* button, const std::string& word) {
    text("Label", button->gameObject(), {204, 62}, word, 46,
         {.outlineColor = Color{0.17f, 0.10f, 0.23f, 1}}, {188, 72});
}

void buildHomeScene() {
    Engine::Batch batch;
    mainCamera();
    ensureSaveNotice();

    // The long-lived players: copies of ones brought by an earlier scene
    // remove themselves.
    ensureActionLog();
    Navigator& nav = ensureNavigator();
    Engine::get().createObject("Sounds")->addComponent<SoundPlayer>();
    Engine::get().createObject("Music")->addComponent<MusicPlayer>();
    auto* home = Engine::get().createObject("Home")->addComponent<HomeScreen>();

    GameObject* homeCanvas = canvas("HomeCanvas");
    image("Background", homeCanvas, {240, 400}, {480, 800}, "Sprites/Backgrounds/home");
    image("Title", homeCanvas, {240, 590}, {460, 300}, "Sprites/Home/title");

    Button* levels = pictureButton("LevelModeButton", homeCanvas, {240, 370}, {320, 120},
                                   "Sprites/Home/btn_level_mode");
    levels->bind(&nav, "SelectMap", 1);
    modeLabel(levels, "Levels");
    Button* classic = pictureButton("ClassicModeButton", homeCanvas, {240, 230}, {320, 120},
                                    "Sprites/Home/btn_classic_mode");
    classic->bind(home, "chooseClassic");
    modeLabel(classic, "Classic");

    // The best classic score: the one the classic panel shows, or the loss
    // panel's record if that is higher.
    PreferenceStore& prefs = PreferenceStore::current();
    int best = std::max(prefs.getInt(kBestScoreKey, 0), prefs.getInt(kClassicHighScoreKey, 0));
    if (best > 0) {
        text("ClassicBest", homeCanvas, {240, 150}, "Best: " + std::to_string(best), 28,
             {.outlineColor = Color{0.17f, 0.10f, 0.23f, 1}}, {320, 40});
    }

    buildAudioSwitches(homeCanvas, {240, 70});
    addSettingsButton(homeCanvas, {400, 70});

    pictureButton("ExitButton", homeCanvas, {434, 756}, {76, 76}, "Sprites/UI/Buttons/btn_close")
        ->bind(home, "quitGame");
    attachHomeVisuals(homeCanvas);
    buildConfirmPanel();
}

}  // namespace

void registerHomeScene() {
    Engine::registerScene(kHomeScene, buildHomeScene);
}

}  // namespace zs
