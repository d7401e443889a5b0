/*
 * Reports the player's actions as analytics events, above all the game going to the background and
 * coming back. One object, kept across scene changes, receives the pause callback and sends a
 * time-stamped entry that depends on the recorded level and mode. A recordLevel of -1 stands for
 * no game being played.
 */
#include "services/record_player_actions.h"

#include <cstdio>

#include "modes/player_info.h"
#include "platform/services/analytics.h"

namespace zs {

void RecordPlayerActions::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = Ref<RecordPlayerActions>(this);
    gameObject()->dontDestroyOnLoad();
}

void RecordPlayerActions::Start() {
    operationSequence.clear();
}

void RecordPlayerActions::OnApplicationPause(bool paused) {
    // A duplicate that did not become `instance` stays silent, so one pause gives one event.
    if (instance.get() != this) return;
    if (paused) {
        std::tm now{};
        if (localClock) {
            now = localClock();
        } else {
            std::time_t t = std::time(nullptr);
            localtime_r(&t, &now);
        }
        RecordOperationSequence("GameBackground", backgroundEntry(now));
    } else if (recordLevel != -1) {
        RecordOperationSequence("Back In The Game");
    }
}

void RecordPlayerActions::RecordOperationSequence(const std::string& actionname) {
    Analytics::customEvent(actionname);
}

void RecordPlayerActions::RecordOperationSequence(const std::string& actionname,
                                                  const Data& dictonarys) {
    Analytics::customEvent(actionname, Data(dictonarys.begin(), dictonarys.end()));
}

std::string RecordPlayerActions::formatTime(const std::tm& t) {
    char buf[64];
    // tm counts years from 1900 and months from 0: tm_year 100 with tm_mon 0 prints as 2000-01.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

RecordPlayerActions::Data RecordPlayerActions::backgroundEntry(const std::tm& now) {
    std::string time = formatTime(now);
    if (recordLevel == -1) return {{"Not playing games", time}};
    std::string level = std::to_string(recordLevel);
    if (PLayerInfo::MODE == 1) return {{"level model", "level " + level + " ->" + time}};
    return {{"classic model", "waveNumber " + level + " ->" + time}};
}

void ensureRecordPlayerActions() {
    if (RecordPlayerActions::instance) return;
    // The search finds a component that exists while `instance` is still unset; without it a
    // second object would be created.
    if (Engine::get().findObjectOfType<RecordPlayerActions>(true)) return;
    Engine::get().createObject("RecordPlayerActions")->addComponent<RecordPlayerActions>();
}

}  // namespace zs
