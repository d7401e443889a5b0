#pragma once

namespace zs {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

// The design screen the game lays itself out on, and its safe area (the part
// not covered by notches and system bars), in pixels with origin bottom left.
class Screen {
public:
    static constexpr float kDesignWidth = 480, kDesignHeight = 800;
    static float width() { return width_; }
    static float height() { return height_; }
    static Rect safeArea() { return safeArea_; }
    static void set(float width, float height, Rect safeArea) {
        width_ = width;
        height_ = height;
        safeArea_ = safeArea;
    }
    static void reset() { set(kDesignWidth, kDesignHeight, {0, 0, kDesignWidth, kDesignHeight}); }

private:
    static inline float width_ = kDesignWidth, height_ = kDesignHeight;
    static inline Rect safeArea_{0, 0, kDesignWidth, kDesignHeight};
};

}  // namespace zs
