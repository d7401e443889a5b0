/*
 * Sends named events to analytics, with or without entries. Reporting needs no ActionLog object;
 * the object exists to receive the pause callback and record when the game went to the background
 * and at which level. The first object survives scene changes and later ones destroy themselves.
 */
#include "session/action_log.h"
#include "session/game_session.h"

#include <cstdio>

#include "platform/services/analytics.h"
#include "session/stored_names.h"

namespace zs {

void ActionLog::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = Ref<ActionLog>(this);
    gameObject()->dontDestroyOnLoad();
}

void ActionLog::Start() {
    actions.clear();
}

void ActionLog::OnApplicationPause(bool paused) {
    if (instance.get() != this) return;
    if (paused) {
        std::tm now{};
        // A clock set from outside replaces the system time, which makes the reported entry
        // repeatable.
        if (localClock) {
            now = localClock();
        } else {
            std::time_t t = std::time(nullptr);
            localtime_r(&t, &now);
        }
        report(kBackgroundEvent, backgroundEntry(now));
    } else if (session().loggedLevel != -1) {
        // Returning is reported only while a level is logged; going to the background is reported
        // in either case.
        report(kReturnEvent);
    }
}

void ActionLog::report(const std::string& event) {
    Analytics::customEvent(event);
}

void ActionLog::report(const std::string& event, const Data& entries) {
    Analytics::customEvent(event, Data(entries.begin(), entries.end()));
}

std::string ActionLog::formatTime(const std::tm& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

ActionLog::Data ActionLog::backgroundEntry(const std::tm& now) {
    std::string time = formatTime(now);
    // With -1 the entry holds the time alone. For a logged level 12 the text begins "level 12 ->"
    // in level mode and "waveNumber 12 ->" in classic mode.
    if (session().loggedLevel == -1) return {{kNotPlayingField, time}};
    std::string level = std::to_string(session().loggedLevel);
    if (session().mode == Mode::Level) return {{kLevelModeField, "level " + level + " ->" + time}};
    return {{kClassicModeField, "waveNumber " + level + " ->" + time}};
}

void ensureActionLog() {
    if (ActionLog::instance) return;
    if (Engine::get().findObjectOfType<ActionLog>(true)) return;
    Engine::get().createObject("ActionLog")->addComponent<ActionLog>();
}

}  // namespace zs
