#include "modes/mode_dump.h"

#include <charconv>

#include "modes/game_to_win.h"
#include "modes/jingdian_mode.h"
#include "modes/new_level_manage.h"
#include "modes/player_info.h"
#include "platform/services/analytics.h"
#include "platform/ui/widgets.h"

namespace zs {

nlohmann::json dumpModeFields() {
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json goals = nlohmann::json::array();
    if (NewLevelManage* nl = NewLevelManage::instance.get())
        for (const auto& slot : nl->conditionsAll) {
            if (!slot || !slot->gameObject()->activeSelf()) continue;
            goals.push_back({{"type", slot->type},
                             {"cur", slot->curCount},
                             {"max", slot->maxCount},
                             {"iswin", slot->iswin}});
        }
    out["goals"] = goals;

    JingdianMode* jd = JingdianMode::Jingdian.get();
    if (jd && PLayerInfo::MODE != 1) {
        int target = 0;
        if (jd->TargetText) {
            const std::string& t = jd->TargetText->text;
            std::from_chars(t.data(), t.data() + t.size(), target);
        }
        out["round"] = jd->WaveNum;
        out["target"] = target;
        out["bonus_animal"] = jd->RamdomAni;
        out["award_animal"] = jd->RamdomAni1;
        out["award_item"] = jd->isAwardLevel;
    }

    nlohmann::json events = nlohmann::json::array();
    for (const AnalyticsEvent& e : Analytics::takeEvents()) {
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
