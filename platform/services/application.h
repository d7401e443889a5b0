#pragma once

#include <string>

namespace zs {

// A rectangle on the screen in pixels, measured from the bottom-left corner.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// What the game knows about the application it runs in. The backend sets the
// platform, screen and safe area; the frame loop sets the focus and pause
// state and delivers pause and resume to behaviours.
class Application {
public:
    static constexpr const char* kHeadless = "Headless";
    static constexpr const char* kLinux = "Linux";
    static constexpr const char* kAndroid = "Android";
    static constexpr const char* kIPhone = "iPhone";

    // The frame loop ends the run after the frame in which quit() was asked.
    static void quit() { state().quitRequested = true; }
    static bool isQuitRequested() { return state().quitRequested; }

    static const std::string& platform() { return state().platform; }
    static void setPlatform(std::string name) { state().platform = std::move(name); }
    static bool isIPhone() { return state().platform == kIPhone; }

    // Pixels; 480 x 800 until the backend says otherwise.
    static int screenWidth() { return state().width; }
    static int screenHeight() { return state().height; }
    // Also resets the safe area to the whole screen. Empty sizes are ignored.
    static void setScreenSize(int width, int height);

    // The part of the screen free of notches and rounded corners.
    static ScreenRect safeArea() { return state().safeArea; }
    static void setSafeArea(ScreenRect area) { state().safeArea = area; }

    static bool isFocused() { return state().focused; }
    static void setFocused(bool focused) { state().focused = focused; }
    static bool isPaused() { return state().paused; }
    static void setPaused(bool paused) { state().paused = paused; }

    // Back to the start state (headless, 480 x 800, focused, not paused), for tests.
    static void reset() { state() = State{}; }

private:
    struct State {
        bool quitRequested = false;
        std::string platform = kHeadless;
        int width = 480, height = 800;
        ScreenRect safeArea{0, 0, 480, 800};
        bool focused = true;
        bool paused = false;
    };
    static State& state();
};

}  // namespace zs
