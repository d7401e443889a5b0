/*
 * Builds one JSON object from the live scene: the goal slots of the level setup, the round fields
 * of classic mode and the analytics events. The level setup and the classic rounds may be absent;
 * the goal list then stays empty, or the round keys are left out.
 */
#include "modes/mode_dump.h"

#include <charconv>

#include "modes/classic_rounds.h"
#include "modes/game_session.h"
#include "modes/goal_slot.h"
#include "modes/level_setup.h"
#include "platform/services/analytics.h"
#include "platform/ui/widgets.h"

namespace zs {

nlohmann::json dumpModeFields() {
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json goals = nlohmann::json::array();
    if (LevelSetup* levelSetup = LevelSetup::instance.get())
        for (const auto& slot : levelSetup->goalSlots) {
            if (!slot || !slot->gameObject()->activeSelf()) continue;
            goals.push_back({{"type", slot->type},
                             {"cur", slot->counted},
                             {"max", slot->needed},
                             {"iswin", slot->complete}});
        }
    out["goals"] = goals;

    ClassicRounds* rounds = ClassicRounds::instance.get();
    if (rounds && GameSession::mode != 1) {
        // Stays 0 when the text is missing or doesn't start with a number; "300 pts" would read as
        // 300.
        int target = 0;
        if (rounds->targetText) {
            const std::string& t = rounds->targetText->text;
            std::from_chars(t.data(), t.data() + t.size(), target);
        }
        out["round"] = rounds->roundNumber;
        out["target"] = target;
        out["bonus_animal"] = rounds->bonusAnimal;
        out["award_animal"] = rounds->awardAnimal;
        out["award_item"] = rounds->awardsItem;
    }

    nlohmann::json events = nlohmann::json::array();
    for (const AnalyticsEvent& e : Analytics::takeEvents()) {
        // An event without data keeps null here, distinct from an empty object.
        nlohmann::json data = nullptr;
        if (e.data) {
            data = nlohmann::json::object();
            for (const auto& [k, v] : *e.data) data[k] = v;
        }
        events.push_back({{"name", e.name}, {"data", data}});
    }
    out["events"] = events;
    return out;
}

}  // namespace zs
