#pragma once

#include <cstdint>
#include <memory>

#include "session/level_record.h"

namespace zs {

enum class Mode : uint8_t { Classic = 0, Level = 1 };

// The state of the game on the board. Starting until the play scene's
// start-up unlocks play; Won and Lost end the game.
enum class PlayState : int { Starting = -1, Playing = 0, Paused = 1, Won = 2, Lost = 3 };

// Everything the game keeps across scenes: the mode, the chosen level, the
// progress list, the level map's marker and the state of the game in play.
// There is one per process; Engine::reset() brings it back to a fresh start
// (registerGame() hooks that in), so every test and scenario script begins
// from the same world.
struct GameSession {
    Mode mode = Mode::Classic;
    // A play scene's turn controller starts at Starting; with none (board
    // tools and tests) the board acts as in play.
    PlayState playState = PlayState::Playing;
    // The chosen level's record, shared with the progress list.
    std::shared_ptr<LevelRecord> chosenLevel = std::make_shared<LevelRecord>();
    // The play scene's background band, taken from the chosen level.
    int background = 0;
    // Records of all levels, index = level - 1. The map reloads the list; the
    // play scene changes its records in place through chosenLevel.
    LevelRecords records;
    // Level buttons accept taps only while this is true.
    bool levelTapsEnabled = false;
    // The map button the marker flies to on the next visit of the map (the
    // level just won), or -1.
    int mapMarkerTarget = -1;
    // A level button is held; the map was scrolled while one was held.
    bool mapButtonHeld = false;
    bool mapScrolledWhileHeld = false;
    // The level whose events the action log is recording, or -1.
    int loggedLevel = -1;
    // The next play scene continues the saved classic game instead of
    // dealing a new one.
    bool resumeClassic = false;

    bool levelMode() const { return mode == Mode::Level; }

    static GameSession& current();
    // A fresh session, as at the start of the program.
    static void reset();
};

inline GameSession& session() {
    return GameSession::current();
}

}  // namespace zs
