#pragma once

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace zs::test {

// Every engine test starts from an empty engine and a fresh clock.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::get().reset(); }
    void TearDown() override { Engine::get().reset(); }
    Engine& engine() { return Engine::get(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(1.0f / 60);
    }
};

}  // namespace zs::test
