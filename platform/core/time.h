#pragma once

#include <cstdint>

namespace zs {

// The game clock, advanced once per frame by the engine.
class Time {
public:
    static float deltaTime() { return deltaTime_; }  // scaled
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float smoothDeltaTime() { return smoothDeltaTime_; }
    static double time() { return time_; }  // scaled seconds since start
    static double unscaledTime() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return 0.02f; }
    static uint64_t frameCount() { return frameCount_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // What one frame advances the clock by in the window and in headless
    // runs alike: 1 / the target frame rate (1/60 s when none is set). The
    // wall clock never reaches the game's logic, so that a recorded game
    // replays exactly.
    static float frameStep() { return 1.0f / float(targetFrameRate_ > 0 ? targetFrameRate_ : 60); }

    static void advance(float unscaledDelta);
    static void reset();

private:
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 1.0f / 60;
    static inline double time_ = 0, unscaledTime_ = 0;
    static inline float timeScale_ = 1;
    static inline uint64_t frameCount_ = 0;
    static inline int targetFrameRate_ = 60;
};

}  // namespace zs
