// Built once the board layer (board/, play/supporter.h) is in the tree.
#if __has_include("board/jewel_obj.h") && __has_include("play/supporter.h")

#include "play/timer_update.h"

#include "play/timer.h"

namespace zs {

void TimerUpdate::Update() {
    if (Timer* t = Timer::timer.get()) t->Tick();
}

}  // namespace zs

#endif
