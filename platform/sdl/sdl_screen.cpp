/*
 * Connects engine hooks to the painter. The draw hook rebuilds the list, while the scene hook only
 * raises a flag that the next paint() acts on. paint() compares the list's hash with that of the
 * last painted one to skip equal pictures.
 */
#include "platform/sdl/sdl_screen.h"

#include "platform/engine/engine.h"

namespace zs {
namespace {
const char* const kDrawHook = "sdl.draw";
const char* const kSceneHook = "sdl.sceneLoaded";
}  // namespace

SdlScreen::SdlScreen(SDL_Renderer* renderer) : painter_(renderer) {
    Engine::get().addHook(Engine::Phase::Draw, kDrawHook, [this] { list_.build(); });
    Engine::get().addHook(Engine::Phase::SceneLoaded, kSceneHook, [this] { sceneLoaded_ = true; });
}

SdlScreen::~SdlScreen() {
    Engine::get().addHook(Engine::Phase::Draw, kDrawHook, [] {});
    Engine::get().addHook(Engine::Phase::SceneLoaded, kSceneHook, [] {});
}

bool SdlScreen::paint(bool force) {
    lastPaintPrepared_ = false;
    if (sceneLoaded_) {
        sceneLoaded_ = false;
        uses_.clear();
        list_.collectPictures(uses_);
        painter_.prepareScene(uses_);
        lastPaintPrepared_ = true;
        force = true;
    }
    // Until the first paint shown_ is just its initial 0, so painted_ must be checked before the
    // hashes mean anything.
    if (!force && !outputStale_ && painted_ && list_.hash() == shown_) return false;
    painter_.paint(list_);
    shown_ = list_.hash();
    painted_ = true;
    outputStale_ = false;
    return true;
}

bool SdlScreen::update() {
    if (painter_.update()) outputStale_ = true;
    return outputStale_;
}

}  // namespace zs
