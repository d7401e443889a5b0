#pragma once

#include <SDL2/SDL.h>

#include <deque>

#include "platform/core/math.h"

namespace zs {

// Turns SDL events into the game's one pointer and back key. The primary
// mouse button and the first touch finger are the pointer. Presses and
// releases are queued and handed over one per frame, so a tap that begins
// and ends between two frames is still seen as a press and then a release.
class SdlInput {
public:
    // `window` maps window coordinates to the design screen.
    void handle(const SDL_Event& event, SDL_Window* window);
    // Sets zs::Input for the coming frame.
    void beforeFrame();
    bool pressed() const { return held_; }
    void reset();

private:
    struct Edge {
        Vec2 position;
        bool pressed;
    };
    void press(Vec2 position, bool down);
    Vec2 toDesign(SDL_Window* window, float x, float y, bool normalised) const;

    std::deque<Edge> edges_;
    Vec2 position_{};
    bool held_ = false;  // after every queued edge
    int backPresses_ = 0;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace zs
