#pragma once

#include "session/game_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "modes/current_game.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/resources/resource_store.h"
#include "platform/store/preference_store.h"
#include "play/game_clock.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"
#include "session/stored_names.h"
#include "support/fresh_world.h"

namespace zs::test {

// Runs a scene through the headless driver in level or classic mode, with
// an optional goal table text for the clock.
class PlayTest : public FreshWorldTest {
protected:
    // level `level` in level mode (mode 1) or classic mode (mode 0), with
    // the game's random source seeded by `seed`.
    void start(const std::string& scene, int mode, int level = 1, uint64_t seed = 1) {
        openScene(scene, Mode(mode), level, seed);
        // A player who has finished both guided games: no tutorial.
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        driver_->frames(1);
    }

    // A goal table whose clock row for level 1 holds `time`.
    static void clockTable(const std::string& time) {
        ResourceStore::shared().setOverride(
            kGoalTableAsset,
            "id,condition1,condition2,condition3,condition4,condition5,time\n"
            "1,2C22,,,,,0\n2,0C12,,,,," +
                time + "\n");
    }

    TurnController& gc() { return *TurnController::instance; }
    GameClock& clock() { return *GameClock::instance; }
    ScoreKeeper& fx() { return *ScoreKeeper::instance; }
    // Runs until the start-up has unlocked play.
    void untilPlaying() {
        for (int i = 0; i < 200 && session().playState != PlayState::Playing; ++i) d().frames(1);
        ASSERT_EQ(session().playState, PlayState::Playing);
    }
};

}  // namespace zs::test
