#include "progress/load_waiting.h"

#include "platform/ui/widgets.h"

namespace zs {

void LoadWaiting::Start() {
    if (Image* bar = loadbar.get()) bar->fillAmount = 0;
    startRoutine(Fill());
}

Routine LoadWaiting::Fill() {
    for (int i = 0; i < Frames; ++i) {
        // A 120th more each frame; computed, not summed, so it ends at 1.
        if (Image* bar = loadbar.get()) bar->fillAmount = float(i + 1) / Frames;
        co_await wait::endOfFrame();
    }
    Engine::get().loadScene("HomeScene");
}

}  // namespace zs
