#pragma once

#include "session/game_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/resources/resource_store.h"
#include "session/level_record.h"

namespace zs::test {

// Every game test starts from a fresh world: an empty engine (which also
// resets the game session), real time, no resource overrides and the log
// captured, so that nothing one test leaves behind reaches the next.
class FreshWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshWorld();
        Log::setCapture(true);
        Log::takeCaptured();
    }
    void TearDown() override {
        driver_.reset();
        freshWorld();
        Log::setCapture(false);
    }

    static void freshWorld() {
        Engine::get().reset();
        Time::setTimeScale(1);
        ResourceStore::shared().clearOverrides();
    }

    // Chooses level `level` in `mode` and makes a driver that will open
    // `scene` on its first frame, with the game's random source seeded by `seed`.
    void openScene(const std::string& scene, Mode mode, int level = 1, uint64_t seed = 1) {
        auto record = std::make_shared<LevelRecord>();
        record->level = level;
        record->name = std::to_string(level);
        session().chosenLevel = record;
        session().mode = mode;
        driver_ = std::make_unique<HeadlessDriver>(RuntimeOptions{
            .dataDir = std::nullopt, .persistent = false, .seed = seed, .firstScene = scene});
    }

    HeadlessDriver& d() { return *driver_; }

    std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace zs::test
