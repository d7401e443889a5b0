#pragma once

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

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
    // A canvas over the whole screen, drawn and hit-tested in `order`.
    GameObject* canvas(int order, const char* name = "Canvas") {
        GameObject* o = engine().createObject(name);
        o->addComponent<Canvas>()->sortingOrder = order;
        auto* rect = o->addComponent<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        return o;
    }
};

}  // namespace zs::test
