/*
 * Carries out the buttons' actions: scene changes and the stored music and sound switches. Buttons
 * reach it through the names bound in bindNames() or by direct calls. A game start fills
 * PLayerInfo before the play scene loads, at once for a classic game and through the GotoScreen
 * routine for an arcade one. The switch pictures come from one table that buttonSprite() serves
 * even when no controller is alive.
 */
#include "progress/button_action_controller.h"

#include "modes/player_info.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/resources/resource_store.h"
#include "platform/store/preference_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "presentation/sound_controller.h"
#include "progress/camera_movement.h"

namespace zs {

namespace {

void click() {
    if (SoundController* s = SoundController::Sound.get()) s->Click();
}

// The image of the button being pressed, for toggles bound by name.
Image* selectedImage() {
    GameObject* o = EventSystem::currentSelectedGameObject();
    return o ? o->getComponent<Image>() : nullptr;
}

}  // namespace

void ButtonActionController::Awake() {
    // A controller already published by ensureButtonActionController() finds itself here and
    // carries on; only a different one is destroyed.
    if (Click && Click.get() != this) {
        Destroy(gameObject());
        return;
    }
    Click = Ref<ButtonActionController>(this);
    gameObject()->dontDestroyOnLoad();
}

void ButtonActionController::bindNames() {
    bindOperation("ClassicScene",
                  [this](const Arg& a) { ClassicScene(a.empty() ? 1 : a.asInt()); });
    bindOperation("SelectMap", [this](const Arg& a) { SelectMap(a.asInt()); });
    bindMethod("HomeScene", [this] { HomeScene(); });
    bindMethod("BMusic", [this] { BMusic(nullptr); });
    // A call by name passes no image, so the picture changed is that of the currently selected
    // object, if it has one.
    bindMethod("BSound", [this] { BSound(selectedImage()); });
}

void ButtonActionController::ClassicScene(int level) {
    click();
    Time::setTimeScale(1);
    PLayerInfo::MODE = 0;
    auto p = std::make_shared<Player>();
    p->Level = level;
    // The best score is copied into the record here; with none stored it starts at 0.
    p->HightScore = PreferenceStore::current().getInt(PLayerInfo::KEY_CLASSIC_HISCORE, 0);
    PLayerInfo::MapPlayer = p;
    Engine::get().loadScene("PlayScene");
}

void ButtonActionController::ArcadeScene(std::shared_ptr<Player> player) {
    click();
    Time::setTimeScale(1);
    // By now the click has sounded and time runs again, but MODE and the scene stay as they are.
    if (!player) {
        // Keep the last record rather than hand the play scene nothing.
        Log::info("ButtonActionController: no level record to play");
        return;
    }
    PLayerInfo::MODE = 1;
    PLayerInfo::MapPlayer = std::move(player);
    startRoutine(GotoScreen("PlayScene"));
}

void ButtonActionController::SelectMap(int mode) {
    if (mode == 1) {
        click();
        Time::setTimeScale(1);
        Engine::get().loadScene("MapScene");
    } else {
        HomeScene();  // clicks itself
    }
    // No marker move unless the caller (the win panel's next) sets one.
    CameraMovement::StarPointMoveIndex = -1;
}

void ButtonActionController::HomeScene() {
    click();
    Time::setTimeScale(1);
    Engine::get().loadScene("HomeScene");
}

void ButtonActionController::BMusic(Button* /*button*/) {
    PreferenceStore& prefs = PreferenceStore::current();
    // Flips the stored value: 1 is off, and a missing key counts as on, so the first press stores
    // 1.
    prefs.setInt("MUSIC", prefs.getInt("MUSIC", 0) == 1 ? 0 : 1);
}

void ButtonActionController::BSound(Image* button) {
    PreferenceStore& prefs = PreferenceStore::current();
    bool wasOff = prefs.getInt("SOUND", 0) == 1;
    prefs.setInt("SOUND", wasOff ? 0 : 1);
    // The picture shows the new state: a switch that was off now gets 2, sound on.
    if (button) button->overrideSprite = buttonSprite(wasOff ? 2 : 3);
}

// The name is taken by value because the routine resumes after ArcadeScene has returned, when a
// reference to its temporary string would dangle.
Routine ButtonActionController::GotoScreen(std::string screen) {
    co_await wait::seconds(0);
    Engine::get().loadScene(screen);
}

std::vector<SpriteRef> ButtonActionController::defaultButtonSprites() {
    std::vector<SpriteRef> sprites;
    for (const char* path : {"Sprites/UI/Buttons/music_on", "Sprites/UI/Buttons/music_off",
                             "Sprites/UI/Buttons/sound_on", "Sprites/UI/Buttons/sound_off"})
        sprites.push_back(ResourceStore::shared().loadSprite(path));
    return sprites;
}

SpriteRef ButtonActionController::buttonSprite(int index) {
    // A scene opened directly has no controller yet: the art's own table.
    ButtonActionController* c = Click.get();
    std::vector<SpriteRef> fallback;
    // The assignment yields fallback itself, so the table is a reference in both cases and nothing
    // is copied; fallback must therefore be declared outside the expression to outlive it.
    const std::vector<SpriteRef>& table = c ? c->ButtonSprite : (fallback = defaultButtonSprites());
    // Also covers a controller whose pictures were never filled in: an empty table gives an empty
    // sprite for every index.
    if (index < 0 || index >= int(table.size())) return SpriteRef();
    return table[index];
}

ButtonActionController& ensureButtonActionController() {
    // Repeated calls return the same controller and leave its pictures alone.
    if (ButtonActionController* c = ButtonActionController::Click.get()) return *c;
    auto* c = Engine::get()
                  .createObject("ButtonActionController")
                  ->addComponent<ButtonActionController>();
    // Awake doesn't load the pictures, so a controller made here has to be given them.
    c->ButtonSprite = ButtonActionController::defaultButtonSprites();
    // Outside a scene build Awake has run already; inside one it runs when
    // the build ends, so publish the controller now for the caller.
    ButtonActionController::Click = Ref<ButtonActionController>(c);
    return *c;
}

}  // namespace zs
