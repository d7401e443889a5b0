/*
 * Turns one goal text such as "3C20" into a running count. Start reads the text from the goal
 * table and splits it into type and amount, or switches the slot off when there is none. AddJewel
 * and AddCell both end in count, which refreshes the display and, once the amount is reached, asks
 * NewLevelManage for the win test. Two static methods build a list of animal types from the goals
 * plus random extras.
 */
#include "modes/game_to_win.h"

#include <algorithm>
#include <charconv>

#include "board/jewel_obj.h"
#include "board/jewel_spawner.h"
#include "modes/goal_table.h"
#include "modes/new_level_manage.h"
#include "modes/player_info.h"
#include "platform/core/log.h"
#include "platform/object/transform.h"
#include "platform/resources/resource_store.h"
#include "platform/services/random.h"
#include "platform/ui/widgets.h"
#include "tutorial/guidance.h"

namespace zs {

bool tutorialRunning() {
    return Guidance::running();
}

namespace {

// Reads the leading digits, so "20x" gives 20; text without a number, or one too large for an int,
// gives the fallback.
int toInt(const std::string& s, int fallback) {
    int v = fallback;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() ? v : fallback;
}

// "3C20" -> {"3", "20"}: the text cut at every capital C.
std::vector<std::string> cutAtC(const std::string& text) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == 'C') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last part is added even when empty, so AniMes[0] in Start exists for any text.
    parts.push_back(cur);
    return parts;
}

}  // namespace

void GameToWin::Start() {
    if (Transform* t = transform().find("Text"))
        AniText = Ref<Text>(t->gameObject()->getComponent<Text>());
    if (Transform* t = transform().find("Image"))
        AniImage = Ref<Image>(t->gameObject()->getComponent<Image>());
    iswin = false;

    condition.clear();
    if (conditionInt >= 1 && conditionInt <= 5) {
        auto text = ResourceStore::shared().loadTable(kGoalTableAsset);
        auto table = CheckpointsConditionsExcelData::parse(text ? *text : std::string());
        int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
        if (const auto* row = table.goalsRow(level))
            condition = row->condition(conditionInt);
        else if (PLayerInfo::MODE == 1)
            Log::info("GameToWin: no goal row for level " + std::to_string(level));
    }
    // BuildConditionsList passes over inactive slots, so a slot without a goal adds no animal.
    if (condition.empty()) {
        gameObject()->setActive(false);
        return;
    }

    AniMes = cutAtC(condition);
    // For "3C20" type is 3 and maxCount 20; an unreadable type becomes -1, which gets no picture
    // and no place in the animal list.
    type = toInt(AniMes[0], -1);
    maxCount = AniMes.size() > 1 ? toInt(AniMes[1], 0) : 0;
    if (AniImage) {
        JewelSpawner* sp = JewelSpawner::spawn.get();
        if (sp && type >= 0 && type < static_cast<int>(sp->JewelSprite.size()))
            AniImage->sprite = sp->JewelSprite[static_cast<size_t>(type)];
    }
    SetAniText();
    showFull(false);
    if (NewLevelManage* nl = NewLevelManage::instance.get()) nl->FindCellCondition();
}

void GameToWin::SetAniText() {
    if (AniText) AniText->text = std::to_string(curCount) + "/" + std::to_string(maxCount);
}

bool GameToWin::AddJewel(Transform* target) {
    if (!target) return false;
    JewelObj* piece = target->gameObject()->getComponent<JewelObj>();
    if (!piece || piece->jewel.JewelType != type || tutorialRunning()) return false;
    if (AniImage) piece->targetCondition = Ref<GameObject>(AniImage->gameObject());
    count();
    return true;
}

void GameToWin::AddCell() {
    count();
}

// With maxCount 20, reaching 19 leaves the slot open; reaching 20 sets iswin before IsWin runs.
// Later calls still count and ask again.
void GameToWin::count() {
    ++curCount;
    SetAniText();
    if (curCount < maxCount) {
        iswin = false;
        showFull(false);
        return;
    }
    iswin = true;
    showFull(true);
    if (NewLevelManage* nl = NewLevelManage::instance.get()) nl->IsWin();
}

void GameToWin::showFull(bool on) {
    if (AniFull) AniFull->gameObject()->setActive(on);
}

std::vector<int> GameToWin::BuildConditionsList(const GameObject* conditions) {
    std::vector<int> goals;
    if (conditions)
        for (Transform* child : conditions->transform().children()) {
            const GameObject* o = child->gameObject();
            const GameToWin* slot = o->getComponent<GameToWin>();
            // Codes outside 0 to 6 are dropped, as the draw of extras works with just those seven.
            if (slot && o->activeInHierarchy() && slot->type >= 0 && slot->type <= 6)
                goals.push_back(slot->type);
        }
    return ConditionsFromGoals(goals);
}

// Goals {2, 5} leave {0, 1, 3, 4, 6}; draws 1 and 4 then give {2, 5, 1, 6}. Repeated goals stay,
// and goals covering all seven types get no extra.
std::vector<int> GameToWin::ConditionsFromGoals(const std::vector<int>& goals) {
    std::vector<int> others;
    for (int t = 0; t <= 6; ++t)
        if (std::find(goals.begin(), goals.end(), t) == goals.end()) others.push_back(t);
    std::vector<int> list = goals;
    const int n = static_cast<int>(others.size());
    if (n >= 2) {
        int a = 0, b = 0;
        do {
            a = Random::range(0, n);
            b = Random::range(0, n);
        } while (a == b);
        list.push_back(others[static_cast<size_t>(a)]);
        list.push_back(others[static_cast<size_t>(b)]);
    } else if (n == 1) {
        // Six or more different animal goals leave one other kind: the two
        // draws could never differ, so it is added once.
        list.push_back(others[0]);
    }
    return list;
}

}  // namespace zs
