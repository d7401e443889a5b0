/*
 * Turns a player's choice of game or screen into a scene load. A choice arrives through an
 * operation bound by name, a play event or a direct call; the handler writes what the next scene
 * will read into the session, then asks the engine to load. Classic games get a fresh record,
 * while level games pass on the caller's own. One controller, reached through `instance`, serves
 * the whole run, and ensureNavigator() makes it on demand.
 */
#include "progress/navigator.h"
#include "session/game_session.h"

#include "audio/sound_player.h"
#include "modes/current_game.h"
#include "modes/saved_game.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/resources/resource_store.h"
#include "platform/store/preference_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "play/play_events.h"
#include "progress/map_camera.h"
#include "session/stored_names.h"

namespace zs {

namespace {

void click() {
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->click();
}

// The image of the button being pressed, for toggles bound by name.
Image* selectedImage() {
    // Null when nothing is selected or the selected object has no Image; toggleSound() then
    // changes the stored choice only.
    GameObject* o = EventSystem::currentSelectedGameObject();
    return o ? o->getComponent<Image>() : nullptr;
}

}  // namespace

// Finding itself in `instance` is normal, since ensureNavigator() may publish the controller
// before this runs. A second controller returns before it can replace the first or be kept across
// loads.
void Navigator::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = Ref<Navigator>(this);
    gameObject()->dontDestroyOnLoad();
}

void Navigator::bindNames() {
    bindOperation("ClassicScene", [this](const Arg& a) { openClassic(a.empty() ? 1 : a.asInt()); });
    bindOperation("SelectMap", [this](const Arg& a) { chooseMode(a.asInt()); });
    bindMethod(kHomeScene, [this] { goHome(); });
    bindMethod("toggleMusic", [this] { toggleMusic(nullptr); });
    bindMethod("toggleSound", [this] { toggleSound(selectedImage()); });
}

void Navigator::openClassic(int level) {
    clearClassicSave();
    startClassic(level, false);
}

void Navigator::continueClassic() {
    startClassic(1, true);
}

// Shared end of openClassic() and continueClassic(). Only the former clears the saved game first,
// so the latter must not go through it. The session is filled before the load because the play
// scene takes its mode, record and resume flag from there.
void Navigator::startClassic(int level, bool resume) {
    click();
    Time::setTimeScale(1);
    // A game left through the game's own buttons is no unfinished one.
    clearUnfinishedLevel();
    session().mode = Mode::Classic;
    session().resumeClassic = resume;
    auto p = std::make_shared<LevelRecord>();
    p->level = level;
    p->bestScore = PreferenceStore::current().getInt(kClassicHighScoreKey, 0);
    session().chosenLevel = p;
    Engine::get().loadScene(kPlayScene);
}

void Navigator::openLevel(std::shared_ptr<LevelRecord> record) {
    click();
    Time::setTimeScale(1);
    // A null record still clicks and restarts time, but leaves the session and the
    // unfinished-level state as they were and loads nothing.
    if (!record) {
        // Keep the last record rather than hand the play scene nothing.
        Log::info("Navigator: no level record to play");
        return;
    }
    clearUnfinishedLevel();
    session().mode = Mode::Level;
    session().chosenLevel = std::move(record);
    startRoutine(loadSceneLater(kPlayScene));
}

// The marker target is reset last, so a caller wanting a marker move must set it after this call;
// a value set earlier is overwritten with -1.
void Navigator::chooseMode(int mode) {
    if (mode == 1) {
        click();
        Time::setTimeScale(1);
        clearUnfinishedLevel();
        Engine::get().loadScene(kMapScene);
    } else {
        goHome();  // clicks itself
    }
    // No marker move unless the caller (the win panel's next) sets one.
    session().mapMarkerTarget = -1;
}

void Navigator::goHome() {
    click();
    Time::setTimeScale(1);
    clearUnfinishedLevel();
    Engine::get().loadScene(kHomeScene);
}

void Navigator::toggleMusic(Button* /*button*/) {
    PreferenceStore& prefs = PreferenceStore::current();
    // The key stores "off": a missing entry reads as 0, music on, so the first toggle writes 1.
    prefs.setInt(kMusicOffKey, prefs.getInt(kMusicOffKey, 0) == 1 ? 0 : 1);
}

void Navigator::toggleSound(Image* button) {
    PreferenceStore& prefs = PreferenceStore::current();
    bool wasOff = prefs.getInt(kSoundOffKey, 0) == 1;
    prefs.setInt(kSoundOffKey, wasOff ? 0 : 1);
    // Sound that was off (1) is stored as 0 and shows entry 2, the "on" picture; otherwise 1 is
    // stored and entry 3 shown.
    if (button) button->overrideSprite = switchSprite(wasOff ? 2 : 3);
}

// The name is taken by value because the coroutine still needs it after openLevel() has returned.
Routine Navigator::loadSceneLater(std::string screen) {
    co_await wait::seconds(0);
    Engine::get().loadScene(screen);
}

std::vector<SpriteRef> Navigator::defaultSwitchSprites() {
    std::vector<SpriteRef> sprites;
    for (const char* path : {"Sprites/UI/Buttons/music_on", "Sprites/UI/Buttons/music_off",
                             "Sprites/UI/Buttons/sound_on", "Sprites/UI/Buttons/sound_off"})
        sprites.push_back(ResourceStore::shared().loadSprite(path));
    return sprites;
}

SpriteRef Navigator::switchSprite(int index) {
    // A scene opened directly has no controller yet: the art's own table.
    Navigator* c = instance.get();
    // Declared outside the conditional so that `table` can refer to it until the return; with a
    // live controller its own table is used without a copy.
    std::vector<SpriteRef> fallback;
    const std::vector<SpriteRef>& table =
        c ? c->switchSprites : (fallback = defaultSwitchSprites());
    if (index < 0 || index >= int(table.size())) return SpriteRef();
    return table[index];
}

// Each handler looks the controller up when its event fires, so connecting needs no controller and
// holds no pointer to one.
void connectPlayNavigation() {
    PlayEvents& events = playEvents();
    events.openLevel = [](std::shared_ptr<LevelRecord> record) {
        ensureNavigator().openLevel(std::move(record));
    };
    events.openClassic = [](int level) { ensureNavigator().openClassic(level); };
    events.chooseMode = [](int mode) { ensureNavigator().chooseMode(mode); };
    events.goHome = [] { ensureNavigator().goHome(); };
    events.toggleMusic = [](Button* button) { ensureNavigator().toggleMusic(button); };
}

Navigator& ensureNavigator() {
    if (Navigator* c = Navigator::instance.get()) return *c;
    auto* c = Engine::get().createObject("Navigator")->addComponent<Navigator>();
    c->switchSprites = Navigator::defaultSwitchSprites();
    // Outside a scene build Awake has run already; inside one it runs when
    // the build ends, so publish the controller now for the caller.
    Navigator::instance = Ref<Navigator>(c);
    return *c;
}

}  // namespace zs
