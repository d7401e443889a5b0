#pragma once

#include "platform/core/math.h"

namespace zs {

enum class Key { Back };

// The one pointer (primary mouse button or first touch finger) and the back
// key, as seen by the current frame. The backend or the headless driver sets
// the next frame's state before the frame runs.
class Input {
public:
    // Screen pixels, origin at the bottom left of the design screen.
    static Vec3 mousePosition() { return position_; }
    static bool getMouseButtonDown(int button) { return button == 0 && down_; }
    static bool getMouseButton(int button) { return button == 0 && held_; }
    static bool getMouseButtonUp(int button) { return button == 0 && up_; }
    static bool getKeyDown(Key key) { return key == Key::Back && backDown_; }
    static bool touchSupported() { return false; }

    // Called by the backend before a frame.
    static void setPointer(Vec2 screen, bool pressedNow) {
        position_ = {screen.x, screen.y, 0};
        down_ = pressedNow && !held_;
        up_ = !pressedNow && held_;
        held_ = pressedNow;
    }
    static void movePointer(Vec2 screen) { position_ = {screen.x, screen.y, 0}; }
    static void pressBack() { backDown_ = true; }
    // Called by the engine after a frame: edges last one frame.
    static void endFrame() {
        down_ = up_ = false;
        backDown_ = false;
    }
    static void reset() {
        position_ = {};
        down_ = held_ = up_ = backDown_ = false;
    }

private:
    static inline Vec3 position_{};
    static inline bool down_ = false, held_ = false, up_ = false, backDown_ = false;
};

}  // namespace zs
