/*
 * Hands every frame's update to the level clock, if one exists.
 */
#include "play/clock_ticker.h"

#include "play/game_clock.h"

namespace zs {

void ClockTicker::Update() {
    if (GameClock* t = GameClock::instance.get()) t->tick();
}

}  // namespace zs
