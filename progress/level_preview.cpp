/*
 * Reads a level's goals and time from the goal table and words them for the pop-up, falling back
 * to defaults where the table has none.
 */
#include "progress/level_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/resources/resource_store.h"
#include "play/game_clock.h"
#include "session/stored_names.h"

namespace zs {

LevelPreview previewLevel(int level) {
    auto text = ResourceStore::shared().loadTable(kGoalTableAsset);
    // A table that fails to load is parsed as empty text instead of ending the preview.
    GoalTable table = GoalTable::parse(text ? *text : std::string(), false);
    LevelPreview preview;
    if (const GoalRow* row = table.goalsRow(level))
        preview.goals = row->goals();
    else if (auto fallback = parseGoal(kDefaultGoalCondition))
        preview.goals.push_back(*fallback);
    std::optional<float> time = table.levelTime(level);
    preview.seconds = time && *time > 0 ? *time : GameClock::kFallbackLevelTime;
    return preview;
}

// Rounds before splitting, so 59.6 becomes 60 and reads "1:00"; negative times read "0:00".
std::string clockText(float seconds) {
    const long whole = std::lround(std::max(0.0f, seconds));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", whole / 60, whole % 60);
    return buffer;
}

std::string starRuleText() {
    // WinPanel::starsFor: more than 0.66 of the clock left gives three
    // stars, more than 0.33 two, any other win one.
    return "3 stars: win with more than 66% of the time left. "
           "2 stars: more than 33%. 1 star: any win.";
}

}  // namespace zs
