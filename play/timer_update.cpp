/*
 * Forwards each frame's update to the current level clock, if one exists.
 */
#include "play/timer_update.h"

#include "play/timer.h"

namespace zs {

void TimerUpdate::Update() {
    if (Timer* t = Timer::timer.get()) t->Tick();
}

}  // namespace zs
