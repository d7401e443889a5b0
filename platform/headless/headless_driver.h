#pragma once

#include <string_view>

#include "platform/core/math.h"
#include "platform/engine/runtime.h"
#include "platform/input/input.h"

namespace zs {

// Drives the game without window or audio device, with a fixed frame step so
// that runs are deterministic: tests, the scenario runner and bots use it.
class HeadlessDriver {
public:
    explicit HeadlessDriver(RuntimeOptions options = {.persistent = false}, float step = 1.0f / 60);
    ~HeadlessDriver();

    Runtime& runtime() { return runtime_; }
    float step() const { return step_; }

    void frames(int count);
    void seconds(float s);  // s / step frames, rounded up

    // The pointer at a design-screen position (pixels, origin bottom left),
    // each for one frame.
    void press(Vec2 screen);
    void hold(Vec2 screen);
    void release(Vec2 screen);
    void tap(Vec2 screen);  // press, then release the next frame
    // A key pressed for one frame; back() is key(Key::Back).
    void key(Key key);
    void back();
    // Clicks the first active button on an object of this name; false if none.
    bool click(std::string_view objectName);
    void applicationPause(bool paused);

private:
    Runtime runtime_;
    float step_;
};

}  // namespace zs
