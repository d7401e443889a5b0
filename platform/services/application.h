#pragma once

#include <string>

namespace zs {

// What the game knows about the application it runs in. The backend sets the
// platform (the screen and its safe area are zs::Screen's); the frame loop sets the focus and pause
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

    static bool isFocused() { return state().focused; }
    static void setFocused(bool focused) { state().focused = focused; }
    static bool isPaused() { return state().paused; }
    static void setPaused(bool paused) { state().paused = paused; }

    // Back to the start state (headless, focused, not paused), for tests.
    static void reset() { state() = State{}; }

private:
    struct State {
        bool quitRequested = false;
        std::string platform = kHeadless;
        bool focused = true;
        bool paused = false;
    };
    static State& state();
};

}  // namespace zs
