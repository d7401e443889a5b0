#include "progress/progress.h"

#include "platform/core/time.h"
#include "session/progress_list.h"

namespace zs {

void Progress::Awake() {
    instance = Ref<Progress>(this);
}

void Progress::Start() {
    // The map drawing loads the list once the default is in place.
    prepare();
}

void Progress::prepare() {
    Time::setTimeScale(1);
    buttons.assign(kMapButtons, Ref<GameObject>());
    ProgressList::writeDefaultOnFirstRun();
}

}  // namespace zs
