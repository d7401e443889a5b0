/*
 * Guards the shared progress list between the preference store and the rest of the game. Start
 * stores the default progress if needed, and recordOf loads the list on demand before handing out
 * a record.
 */
#include "progress/data_loader.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/preference_store.h"

namespace zs {

void DataLoader::Awake() {
    Data = Ref<DataLoader>(this);
}

void DataLoader::Start() {
    // The map drawing loads the list once the default is in place.
    FirstRunSetup();
}

void DataLoader::FirstRunSetup() {
    Time::setTimeScale(1);
    // The slots exist but are empty, so an index below kMapButtons is valid while its reference
    // still needs a test.
    listmap.assign(kMapButtons, Ref<GameObject>());
    writeDefaultOnFirstRun();
}

void DataLoader::writeDefaultOnFirstRun() {
    PreferenceStore& prefs = PreferenceStore::current();
    if (prefs.getInt(KEY_FRISTTIME, 0) != 0) return;
    // The data goes in before the flag; a stop between the two repeats the write instead of
    // leaving a flag without data.
    prefs.setString(PlayerUtils::KEY_DATA, datadefaut());
    prefs.setInt(KEY_FRISTTIME, 1);
}

void DataLoader::LoadProgress() {
    MyData = PlayerUtils().Load();
}

void DataLoader::ensureLoaded() {
    if (MyData.size() >= static_cast<size_t>(PlayerUtils::kLoadedLevels)) return;
    writeDefaultOnFirstRun();
    LoadProgress();
}

std::shared_ptr<Player> DataLoader::recordOf(int level) {
    if (level < 1 || level > PlayerUtils::kLoadedLevels) return nullptr;
    ensureLoaded();
    // Level 1 is index 0. Relies on ensureLoaded having filled at least kLoadedLevels entries.
    return MyData[static_cast<size_t>(level - 1)];
}

void DataLoader::SaveProgress() {
    // A list that was never loaded would replace every saved level.
    if (MyData.size() < static_cast<size_t>(PlayerUtils::kLoadedLevels)) {
        Log::info("DataLoader: the progress list holds " + std::to_string(MyData.size()) +
                  " levels; the saved progress is left as it is");
        return;
    }
    PlayerUtils().Save(MyData);
}

}  // namespace zs
