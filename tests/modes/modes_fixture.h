#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/piece.h"
#include "board/piece_spawner.h"
#include "modes/classic_rounds.h"
#include "modes/current_game.h"
#include "modes/goal_slot.h"
#include "modes/level_setup.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/resources/resource_store.h"
#include "platform/services/analytics.h"
#include "platform/store/preference_store.h"
#include "play/game_clock.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"
#include "support/fresh_world.h"

namespace zs::test {

// The play scene with the objects of both modes ("ModesPlayScene", built in
// modes_fixture.cpp), run through the headless driver.
class ModesTest : public FreshWorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Overrides the goal table with these rows (after the header).
    static void goalTable(const std::string& rows);
    // Overrides map `name` with 9 lines of 7 codes, top row first.
    static void map(const std::string& name, const std::vector<std::string>& rows);
    // Starts the scene in level mode (mode 1) or classic mode (mode 0); prefs
    // are applied before the first frame.
    void start(int mode, int level, const std::vector<std::pair<std::string, int>>& intPrefs = {});
    // Runs frames until the start-up has unlocked play.
    void untilPlaying();

    // A piece object outside the board, of this type (to offer to goals).
    static Piece* loosePiece(int type);
    Piece* at(int x, int y) const { return PieceSpawner::instance->pieceAt(x, y); }
    std::vector<std::string> logLines();

    TurnController& gc() { return *TurnController::instance; }
    LevelSetup& levelSetup() { return *LevelSetup::instance; }
    ClassicRounds& rounds() { return *ClassicRounds::instance; }
    GoalSlot& slot(int i) { return *levelSetup().goalSlots.at(static_cast<size_t>(i)); }

    std::vector<std::string> log_;
};

}  // namespace zs::test
