/*
 * Each simulated input sets the pointer or key state first and then runs one frame, because the
 * pressed and released edges last a single frame. All frames go through the runtime with the same
 * step, while clicking by name goes straight to the event system and runs none.
 */
#include "platform/headless/headless_driver.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"

namespace zs {

HeadlessDriver::HeadlessDriver(RuntimeOptions options, float step)
    : runtime_(std::move(options)), step_(step) {
    runtime_.start();
}

HeadlessDriver::~HeadlessDriver() {
    runtime_.shutdown();
}

void HeadlessDriver::frames(int count) {
    for (int i = 0; i < count; ++i) runtime_.frame(step_);
}

void HeadlessDriver::seconds(float s) {
    // The small subtraction absorbs float error: 0.5 s at 1/60 gives 30 frames even if the
    // quotient lands just above 30.
    frames(static_cast<int>(std::ceil(s / step_ - 1e-4f)));
}

void HeadlessDriver::press(Vec2 screen) {
    Input::setPointer(screen, true);
    frames(1);
}

void HeadlessDriver::hold(Vec2 screen) {
    Input::setPointer(screen, true);
    frames(1);
}

void HeadlessDriver::release(Vec2 screen) {
    Input::setPointer(screen, false);
    frames(1);
}

void HeadlessDriver::tap(Vec2 screen) {
    press(screen);
    release(screen);
}

void HeadlessDriver::key(Key key) {
    Input::pressKey(key);
    frames(1);
}

void HeadlessDriver::back() {
    key(Key::Back);
}

bool HeadlessDriver::click(std::string_view objectName) {
    return EventSystem::clickButton(objectName);
}

void HeadlessDriver::applicationPause(bool paused) {
    runtime_.applicationPause(paused);
}

}  // namespace zs
