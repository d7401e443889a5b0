#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace zs {

// The keys the game is played with on a keyboard or a controller. Tab moves
// on to the next control, Previous (shift + tab) back to the one before.
enum class Key { Left, Right, Up, Down, Enter, Space, Tab, Previous, Back };
inline constexpr int kKeyCount = int(Key::Back) + 1;

// The one pointer (primary mouse button or first touch finger) and the keys,
// as seen by the current frame. The backend or the headless driver sets the
// next frame's state before the frame runs.
class Input {
public:
    // Screen pixels, origin at the bottom left of the design screen.
    static Vec3 mousePosition() { return position_; }
    static bool getMouseButtonDown(int button) { return button == 0 && down_; }
    static bool getMouseButton(int button) { return button == 0 && held_; }
    static bool getMouseButtonUp(int button) { return button == 0 && up_; }
    // The key was pressed for this frame (a held key that repeats counts
    // again on each repeat).
    static bool getKeyDown(Key key) { return (keysDown_ & bit(key)) != 0; }
    static bool anyKeyDown() { return keysDown_ != 0; }
    // The arrow pressed for this frame as a step (x right, y up), {0, 0} for
    // none; with several, the first of left, right, up, down.
    static Vec2 arrowStep() {
        if (getKeyDown(Key::Left)) return {-1, 0};
        if (getKeyDown(Key::Right)) return {1, 0};
        if (getKeyDown(Key::Up)) return {0, 1};
        if (getKeyDown(Key::Down)) return {0, -1};
        return {};
    }
    static bool touchSupported() { return false; }

    // Called by the backend before a frame.
    static void setPointer(Vec2 screen, bool pressedNow) {
        position_ = {screen.x, screen.y, 0};
        down_ = pressedNow && !held_;
        up_ = !pressedNow && held_;
        held_ = pressedNow;
    }
    static void movePointer(Vec2 screen) { position_ = {screen.x, screen.y, 0}; }
    static void pressKey(Key key) { keysDown_ |= bit(key); }
    // Called by the engine after a frame: edges last one frame.
    static void endFrame() {
        down_ = up_ = false;
        keysDown_ = 0;
    }
    static void reset() {
        position_ = {};
        down_ = held_ = up_ = false;
        keysDown_ = 0;
    }

private:
    static uint32_t bit(Key key) {
        int k = int(key);
        return k >= 0 && k < kKeyCount ? 1u << k : 0;
    }

    static inline Vec3 position_{};
    static inline bool down_ = false, held_ = false, up_ = false;
    static inline uint32_t keysDown_ = 0;
};

}  // namespace zs
