#pragma once

#include <string>
#include <vector>

#include "play/goal_table.h"

namespace zs {

// What the level pop-up tells about a level before it is played: its goals
// and its clock, read from the goal table the way the play scene reads them
// (the goal slots take the level's row, or the default goal when the row is
// missing; the clock takes the next row's time, or the fallback time when it
// is missing or 0).
struct LevelPreview {
    std::vector<Goal> goals;
    float seconds = 0;
};

LevelPreview previewLevel(int level);

// A clock as the player reads it, in whole seconds: "0:35", "2:05".
std::string clockText(float seconds);

// How the stars of a won level are earned from the time left when it is won
// (WinPanel::starsFor), best first.
std::string starRuleText();

}  // namespace zs
