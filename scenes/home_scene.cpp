// The home scene: the title over the home background, the two mode buttons,
// the music and sound switches and an exit button, in the 480 x 800 design
// (pixels from the bottom left):
//   title art                       centre (240, 590), 460 x 300
//   level-mode button (the map)     centre (240, 370), 320 x 120
//   classic-mode button             centre (240, 230), 320 x 120
//   classic best score              centre (240, 150)
//   music and sound switches        centres (185, 70) and (295, 70), 90 x 90
//   exit button                     centre (434, 756), 76 x 76
#include <algorithm>
#include <string>

#include "modes/game_session.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/resources/resource_store.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/music_player.h"
#include "presentation/sound_player.h"
#include "progress/home_screen.h"
#include "progress/navigator.h"
#include "scenes/audio_switches.h"
#include "scenes/scene_list.h"
#include "scenes/scene_objects.h"
#include "services/action_log.h"

namespace zs {

namespace {

Image* image(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
             const std::string& path) {
    auto* i = uiObject(name, parent, at, size)->addComponent<Image>();
    if (!path.empty()) i->sprite = ResourceStore::shared().loadSprite(path);
    return i;
}

Button* pictureButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                      const std::string& path) {
    return image(name, parent, at, size, path)->gameObject()->addComponent<Button>();
}

void buildHomeScene() {
    Engine::Batch batch;
    GameObject* cameraObject = Engine::get().createObject("Main Camera");
    cameraObject->transform().setLocalPosition({0, 0, -10});
    auto* camera = cameraObject->addComponent<Camera>();
    camera->orthographicSize = 4.8f;
    Camera::setMain(camera);

    // The long-lived players: copies of ones brought by an earlier scene
    // remove themselves.
    ensureActionLog();
    Navigator& nav = ensureNavigator();
    Engine::get().createObject("Sounds")->addComponent<SoundPlayer>();
    Engine::get().createObject("Music")->addComponent<MusicPlayer>();
    auto* home = Engine::get().createObject("Home")->addComponent<HomeScreen>();

    GameObject* canvas = Engine::get().createObject("HomeCanvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->sizeDelta = {480, 800};
    image("Background", canvas, {240, 400}, {480, 800}, "Sprites/Backgrounds/home");
    image("Title", canvas, {240, 590}, {460, 300}, "Sprites/Home/title");

    pictureButton("LevelModeButton", canvas, {240, 370}, {320, 120}, "Sprites/Home/btn_level_mode")
        ->bind(&nav, "SelectMap", 1);
    pictureButton("ClassicModeButton", canvas, {240, 230}, {320, 120},
                  "Sprites/Home/btn_classic_mode")
        ->bind(&nav, "ClassicScene", 1);

    // The best classic score: the one the classic panel shows, or the loss
    // panel's record if that is higher.
    PreferenceStore& prefs = PreferenceStore::current();
    int best =
        std::max(prefs.getInt("BestScore", 0), prefs.getInt(GameSession::kClassicHighScoreKey, 0));
    if (best > 0) {
        auto* t = uiObject("ClassicBest", canvas, {240, 150}, {320, 40})->addComponent<Text>();
        t->text = "Best " + std::to_string(best);
        t->fontSize = 28;
        t->hasOutline = true;
        t->outlineColor = Color{0.17f, 0.10f, 0.23f, 1};
    }

    buildAudioSwitches(canvas, {240, 70});

    pictureButton("ExitButton", canvas, {434, 756}, {76, 76}, "Sprites/UI/Buttons/btn_close")
        ->bind(home, "quitGame");
}

}  // namespace

void registerHomeScene() {
    Engine::registerScene("HomeScene", buildHomeScene);
}

}  // namespace zs
