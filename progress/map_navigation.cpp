#include "progress/map_navigation.h"

#include "modes/player_info.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "presentation/sound_controller.h"

namespace zs {

namespace {

void click() {
    if (SoundController* sound = SoundController::Sound.get()) sound->Click();
}

}  // namespace

void mapStartLevel(std::shared_ptr<Player> record) {
    click();
    Time::setTimeScale(1);
    PLayerInfo::MODE = 1;
    // The very record of the progress list: the play scene's win updates it.
    PLayerInfo::MapPlayer = std::move(record);
    Engine::get().loadScene("PlayScene");
}

void mapGoHome() {
    click();
    Time::setTimeScale(1);
    if (Engine::hasScene("HomeScene"))
        Engine::get().loadScene("HomeScene");
    else
        Log::info("Map: no home scene to go to");
}

}  // namespace zs
