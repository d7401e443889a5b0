#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zs::levelbot {

// One game of a level played by the bot through the headless driver.
struct GameResult {
    bool won = false;
    float timeLeft = 0;  // seconds on the clock when the level was won
    int moves = 0;
};

struct LevelReport {
    int level = 0;
    int games = 0;
    int wins = 0;
    // Median of the time left over the won games; nothing when none was won.
    std::optional<float> medianTimeLeft;
    float winRate() const { return games ? float(wins) / float(games) : 0.0f; }
};

// Plays level `level` once with random seed `seed`: at every settled board
// the bot makes a move that serves an open goal when one exists (the one
// serving most), otherwise the first move the game's move finder offers; it
// uses no items. The game runs until it is won or lost.
GameResult playLevel(int level, uint64_t seed);

// Plays `seeds` games of the level, seeds 1 to `seeds`.
LevelReport playLevelSeeds(int level, int seeds);

// Median of a list of values; nothing when it is empty.
std::optional<float> median(std::vector<float> values);

}  // namespace zs::levelbot
