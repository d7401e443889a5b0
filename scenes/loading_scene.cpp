// The loading scene, the first of a normal start: the title over the loading
// background (the animal parade at its bottom) and the bar that fills for two
// seconds before the home scene opens. In the 480 x 800 design:
//   title art     centre (240, 560), 460 x 300
//   loading bar   centre (240, 330): frame 360 x 52, fill 332 x 26 at (14, 13)
#include <string>

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "progress/loading_bar.h"
#include "progress/navigator.h"
#include "scenes/scene_list.h"
#include "scenes/scene_objects.h"
#include "session/action_log.h"
#include "session/stored_names.h"

namespace zs {

namespace {

void buildLoadingScene() {
    Engine::Batch batch;
    mainCamera();
    ensureSaveNotice();

    // The long-lived players start here and stay for the whole run.
    ensureActionLog();
    ensureNavigator();
    Engine::get().createObject("Sounds")->addComponent<SoundPlayer>();
    Engine::get().createObject("Music")->addComponent<MusicPlayer>();

    GameObject* loadingCanvas = canvas("LoadingCanvas");
    image("Background", loadingCanvas, {240, 400}, {480, 800}, "Sprites/Backgrounds/loading");
    image("Title", loadingCanvas, {240, 560}, {460, 300}, "Sprites/Home/title");
    Image* frame = image("LoadbarFrame", loadingCanvas, {240, 330}, {360, 52},
                         "Sprites/UI/Loading/loadbar_frame");
    Image* fill = image("Loadbar", frame->gameObject(), {14 + 166, 13 + 13}, {332, 26},
                        "Sprites/UI/Loading/loadbar_fill");
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;

    auto* waiting = Engine::get().createObject("LoadingBar")->addComponent<LoadingBar>();
    waiting->fillImage = Ref<Image>(fill);
}

}  // namespace

void registerLoadingScene() {
    Engine::registerScene(kLoadingScene, buildLoadingScene);
}

}  // namespace zs
