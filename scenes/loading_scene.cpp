// The loading scene, the first of a normal start: the title over the loading
// background (the animal parade at its bottom) and the bar that fills for two
// seconds before the home scene opens. In the 480 x 800 design:
//   title art     centre (240, 560), 460 x 300
//   loading bar   centre (240, 330): frame 360 x 52, fill 332 x 26 at (14, 13)
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/music_player.h"
#include "presentation/sound_player.h"
#include "progress/loading_bar.h"
#include "progress/navigator.h"
#include "scenes/scene_list.h"
#include "services/action_log.h"

namespace zs {

namespace {

Image* image(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
             const std::string& path) {
    GameObject* o = Engine::get().createObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    auto* i = o->addComponent<Image>();
    i->sprite = ResourceStore::shared().loadSprite(path);
    return i;
}

void buildLoadingScene() {
    Engine::Batch batch;
    GameObject* cameraObject = Engine::get().createObject("Main Camera");
    cameraObject->transform().setLocalPosition({0, 0, -10});
    auto* camera = cameraObject->addComponent<Camera>();
    camera->orthographicSize = 4.8f;
    Camera::setMain(camera);

    // The long-lived players start here and stay for the whole run.
    ensureActionLog();
    ensureNavigator();
    Engine::get().createObject("Sounds")->addComponent<SoundPlayer>();
    Engine::get().createObject("Music")->addComponent<MusicPlayer>();

    GameObject* canvas = Engine::get().createObject("LoadingCanvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->sizeDelta = {480, 800};
    image("Background", canvas, {240, 400}, {480, 800}, "Sprites/Backgrounds/loading");
    image("Title", canvas, {240, 560}, {460, 300}, "Sprites/Home/title");
    Image* frame =
        image("LoadbarFrame", canvas, {240, 330}, {360, 52}, "Sprites/UI/Loading/loadbar_frame");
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
    Engine::registerScene("LoadingScene", buildLoadingScene);
}

}  // namespace zs
