#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/board_pieces.h"
#include "board/records.h"

namespace zs {

// A classic game as it stood when the board was last at rest: enough to
// deal the very same board and numbers again on the next start. Item counts
// are not in it: they are the player's own, stored under their keys.
struct ClassicSnapshot {
    // The layout of the JSON; a save of another version is not read.
    static constexpr int kVersion = 1;

    int classicLevel = 1;  // the record's level, which the loss panel counts in
    int round = 1;
    int target = 0;  // round x ClassicRounds::kRoundScore
    int score = 0;
    int roundStart = 0;  // the score the round's bar starts from
    int bonusAnimal = 0;
    int awardAnimal = 0;
    bool awardsItem = false;
    int awardItemIndex = 0;
    bool awardPanelOpen = false;
    MapGrid cells{};  // the cell codes of the board the game was played on
    BoardPieces board{};

    bool operator==(const ClassicSnapshot&) const = default;
};

// The snapshot as one JSON object with its version.
std::string classicSnapshotToJson(const ClassicSnapshot& snapshot);
// The snapshot a JSON text holds; nothing, with `fault` saying what is
// wrong, when the text is not JSON, is of another version or holds values
// a game cannot have.
std::optional<ClassicSnapshot> classicSnapshotFromJson(std::string_view text, std::string& fault);

// The saved classic game of the preferences (kClassicSaveKey). Nothing when
// there is none; a save that cannot be read logs one line and is ignored.
std::optional<ClassicSnapshot> readClassicSave();
// Stores the snapshot, writing only when it differs from the stored one.
void writeClassicSave(const ClassicSnapshot& snapshot);
void clearClassicSave();

// The level whose game was left by quitting the program (kUnfinishedLevelKey):
// marked while a level game is played, cleared when it ends or is left
// through the game's own buttons, and taken (read and cleared) to tell the
// player on the next start.
void markUnfinishedLevel(int level);
void clearUnfinishedLevel();
std::optional<int> takeUnfinishedLevel();

}  // namespace zs
