/*
 * Advances the game clock by one frame, applying the time scale to scaled time only, and restores
 * its starting values.
 */
#include "platform/core/time.h"

namespace zs {

void Time::advance(float unscaledDelta) {
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    // Closes a fifth of the gap each frame, damping single spikes.
    smoothDeltaTime_ += (deltaTime_ - smoothDeltaTime_) * 0.2f;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDelta;
    ++frameCount_;
}

void Time::reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    smoothDeltaTime_ = 1.0f / 60;
    time_ = unscaledTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
    targetFrameRate_ = 60;
}

}  // namespace zs
