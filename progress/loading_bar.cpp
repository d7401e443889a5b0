#include "progress/loading_bar.h"

#include "platform/ui/widgets.h"
#include "session/stored_names.h"

namespace zs {

void LoadingBar::Start() {
    if (Image* bar = fillImage.get()) bar->fillAmount = 0;
    startRoutine(fill());
}

Routine LoadingBar::fill() {
    for (int i = 0; i < kFrames; ++i) {
        // A 120th more each frame; computed, not summed, so it ends at 1.
        if (Image* bar = fillImage.get()) bar->fillAmount = float(i + 1) / kFrames;
        co_await wait::endOfFrame();
    }
    Engine::get().loadScene(kHomeScene);
}

}  // namespace zs
