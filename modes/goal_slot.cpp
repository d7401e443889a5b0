/*
 * Takes a goal slot from its table row to the win test. Start looks up the level's row, falls back
 * to a default goal for the first slot in level mode, and switches the slot off if no goal text
 * results. Matching pieces and special events meet in count, which updates text and mark before
 * LevelSetup tests for the win. The slots are also the source of the level's animal list, which
 * play fetches through the callback set by connectGoalAnimals.
 */
#include "modes/goal_slot.h"
#include "session/game_session.h"

#include <algorithm>
#include <charconv>

#include "board/piece.h"
#include "board/piece_spawner.h"
#include "modes/current_game.h"
#include "modes/level_setup.h"
#include "modes/mode_events.h"
#include "platform/core/log.h"
#include "platform/object/transform.h"
#include "platform/resources/resource_store.h"
#include "platform/services/random.h"
#include "platform/ui/widgets.h"
#include "play/goal_table.h"
#include "play/play_events.h"

namespace zs {

bool tutorialRunning() {
    const auto& running = modeEvents().tutorialRunning;
    return running && running();
}

void connectGoalAnimals() {
    // The lambda captures nothing, so it stays valid when scenes and their slots are destroyed;
    // the panel comes in with each call.
    playEvents().goalAnimals = [](const GameObject* goalPanel) {
        return GoalSlot::animalsFromSlots(goalPanel);
    };
}

namespace {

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
    // A text without C gives one part and an empty text one empty part, so goalParts[0] can be
    // read without a test.
    parts.push_back(cur);
    return parts;
}

}  // namespace

void GoalSlot::Start() {
    if (Transform* t = transform().find("Text"))
        countText = Ref<Text>(t->gameObject()->getComponent<Text>());
    if (Transform* t = transform().find("Image"))
        goalIcon = Ref<Image>(t->gameObject()->getComponent<Image>());
    complete = false;

    condition.clear();
    if (goalNumber >= 1 && goalNumber <= 5) {
        auto text = ResourceStore::shared().loadTable(kGoalTableAsset);
        // Every slot reads the table; the level's own row decides what is said.
        auto table = GoalTable::parse(text ? *text : std::string(), false);
        int level = session().chosenLevel ? session().chosenLevel->level : 0;
        if (const auto* row = table.goalsRow(level)) {
            condition = row->condition(goalNumber);
        } else if (session().mode == Mode::Level && goalNumber == 1) {
            // A level without a readable row still has a goal to play for;
            // the first slot carries it and says so once.
            condition = kDefaultGoalCondition;
            Log::info("Level " + std::to_string(level) + ": " + table.whyNoRow(level) +
                      "; it plays for the default goal " + kDefaultGoalCondition);
        }
    }
    // Slots numbered outside 1 to 5 end here too. Being inactive, they are skipped by
    // animalsFromSlots.
    if (condition.empty()) {
        gameObject()->setActive(false);
        return;
    }

    goalParts = cutAtC(condition);
    // An unreadable code leaves -1, which gets no picture and no place in the animal list. A
    // missing amount gives 0, so the first counted piece completes the slot.
    type = toInt(goalParts[0], -1);
    needed = goalParts.size() > 1 ? toInt(goalParts[1], 0) : 0;
    if (goalIcon) {
        PieceSpawner* sp = PieceSpawner::instance.get();
        if (sp && type >= 0 && type < static_cast<int>(sp->pieceSprites.size()))
            goalIcon->sprite = sp->pieceSprites[static_cast<size_t>(type)];
    }
    showCount();
    showDoneMark(false);
    // Comes last, when type and needed are set, so that a search reading this slot finds its goal
    // filled in.
    if (LevelSetup* levelSetup = LevelSetup::instance.get()) levelSetup->findSpecialGoals();
}

void GoalSlot::showCount() {
    if (countText) countText->text = std::to_string(counted) + "/" + std::to_string(needed);
}

bool GoalSlot::countPiece(Transform* target) {
    if (!target) return false;
    Piece* piece = target->gameObject()->getComponent<Piece>();
    if (!piece || piece->data.type != type || tutorialRunning()) return false;
    if (goalIcon) piece->goalIcon = Ref<GameObject>(goalIcon->gameObject());
    count();
    return true;
}

void GoalSlot::countSpecial() {
    count();
}

void GoalSlot::count() {
    ++counted;
    showCount();
    if (counted < needed) {
        complete = false;
        showDoneMark(false);
        return;
    }
    // Set before checkWin, so a test that reads it sees this slot as done. A count past the goal,
    // such as 21/20, asks again.
    complete = true;
    showDoneMark(true);
    if (LevelSetup* levelSetup = LevelSetup::instance.get()) levelSetup->checkWin();
}

void GoalSlot::showDoneMark(bool on) {
    if (doneMark) doneMark->gameObject()->setActive(on);
}

std::vector<int> GoalSlot::animalsFromSlots(const GameObject* goalPanel) {
    std::vector<int> goals;
    if (goalPanel)
        for (Transform* child : goalPanel->transform().children()) {
            const GameObject* o = child->gameObject();
            const GoalSlot* slot = o->getComponent<GoalSlot>();
            // Special goals 7 and 8 take no place in the list: slots with 3, 7 and 1 hand on {3,
            // 1}.
            if (slot && o->activeInHierarchy() && slot->type >= 0 && slot->type <= 6)
                goals.push_back(slot->type);
        }
    return animalsFromGoals(goals);
}

// Types absent from goals are the pool for the extras: goals {0, 1, 2, 3, 4} leave {5, 6}, and
// both are added in random order. A null panel arrives as empty goals and gives two animals.
std::vector<int> GoalSlot::animalsFromGoals(const std::vector<int>& goals) {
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
