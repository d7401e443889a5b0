#include "progress/progress.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/preference_store.h"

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
    writeDefaultOnFirstRun();
}

void Progress::writeDefaultOnFirstRun() {
    PreferenceStore& prefs = PreferenceStore::current();
    if (prefs.getInt(kFirstRunKey, 0) != 0) return;
    prefs.setString(SavedProgress::kProgressKey, defaultProgress());
    prefs.setInt(kFirstRunKey, 1);
}

void Progress::load() {
    records = SavedProgress().load();
}

void Progress::ensureLoaded() {
    if (records.size() >= static_cast<size_t>(SavedProgress::kLoadedLevels)) return;
    writeDefaultOnFirstRun();
    load();
}

std::shared_ptr<LevelRecord> Progress::recordOf(int level) {
    if (level < 1 || level > SavedProgress::kLoadedLevels) return nullptr;
    ensureLoaded();
    return records[static_cast<size_t>(level - 1)];
}

void Progress::save() {
    // A list that was never loaded would replace every saved level.
    if (records.size() < static_cast<size_t>(SavedProgress::kLoadedLevels)) {
        Log::info("DataLoader: the progress list holds " + std::to_string(records.size()) +
                  " levels; the saved progress is left as it is");
        return;
    }
    SavedProgress().save(records);
}

}  // namespace zs
