#include "session/progress_list.h"

#include <string>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs {

void ProgressList::writeDefaultOnFirstRun() {
    PreferenceStore& prefs = PreferenceStore::current();
    if (prefs.getInt(kFirstRunKey, 0) != 0) return;
    // A lost or damaged flag is no reason to throw saved levels away: what
    // DATA holds is kept (and read, or kept aside if unreadable, on load).
    if (!prefs.getString(kProgressKey).empty()) {
        Log::info(std::string("Progress: the first-run flag \"") + kFirstRunKey +
                  "\" is missing or not a whole number while DATA holds progress; the "
                  "progress is kept and the flag set again");
        prefs.setInt(kFirstRunKey, 1);
        return;
    }
    prefs.setString(kProgressKey, SavedProgress::defaultProgress());
    prefs.setInt(kFirstRunKey, 1);
}

void ProgressList::load() {
    session().records = SavedProgress().load();
}

void ProgressList::ensureLoaded() {
    if (session().records.size() >= static_cast<size_t>(SavedProgress::kLoadedLevels)) return;
    writeDefaultOnFirstRun();
    load();
}

std::shared_ptr<LevelRecord> ProgressList::recordOf(int level) {
    if (level < 1 || level > SavedProgress::kLoadedLevels) return nullptr;
    ensureLoaded();
    return session().records[static_cast<size_t>(level - 1)];
}

void ProgressList::save() {
    // A list that was never loaded would replace every saved level.
    if (session().records.size() < static_cast<size_t>(SavedProgress::kLoadedLevels)) {
        Log::info("Progress: the progress list holds " + std::to_string(session().records.size()) +
                  " levels; the saved progress is left as it is");
        return;
    }
    SavedProgress().save(session().records);
}

}  // namespace zs
