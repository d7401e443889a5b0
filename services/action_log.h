#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace zs {

// Reports a small set of player actions to the analytics service, and the
// application going to the background and coming back. Lives across scene
// loads; a later copy removes itself.
class ActionLog : public BehaviourT<ActionLog> {
public:
    using Data = std::map<std::string, std::string>;

    static inline Ref<ActionLog> instance;
    // What the player is on: -1 before any game, else the level number
    // (level mode) or the round number (classic mode).
    static inline int currentLevel = -1;
    // The local time used by the pause report; empty: the system clock.
    static inline std::function<std::tm()> localClock;

    std::vector<std::string> actions;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // Sends one custom event; without data the event carries none.
    static void report(const std::string& event);
    static void report(const std::string& event, const Data& entries);

    // "yyyy-MM-dd HH:mm:ss".
    static std::string formatTime(const std::tm& t);
    // The single entry of the background report for the present state.
    static Data backgroundEntry(const std::tm& now);
};

// Creates the reporter when there is none yet; every scene calls this.
void ensureActionLog();

}  // namespace zs
