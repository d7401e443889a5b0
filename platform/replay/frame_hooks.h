#pragma once

#include <cstdint>

namespace zs {

class Runtime;

// What watches or drives the window's frame loop from outside the backend: a
// recorder writes down what each frame is given, a replay gives each frame
// what a recording holds. The backend calls these in frame order.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;

    // The runtime is made (preferences loaded, random source seeded) and its
    // first scene not yet loaded; the window has this size in its pixels.
    virtual void started(Runtime&, int /*windowWidth*/, int /*windowHeight*/) {}
    // False: the window's pointer, keys, focus and pause never reach the
    // game, the hooks give the frames their input instead.
    virtual bool liveInput() const { return true; }
    // Live input only: the window's focus changed, or the application is
    // about to go to the background (paused) or come back. `frame` is the
    // frame about to run (0 for the first).
    virtual void focusChanged(uint64_t /*frame*/, bool /*focused*/) {}
    virtual void applicationPause(uint64_t /*frame*/, bool /*paused*/) {}
    // The frame's input is set and the frame is about to run. Returning
    // false ends the run before it.
    virtual bool beforeFrame(uint64_t /*frame*/, Runtime&) { return true; }
    // The run ends normally after `frames` frames (the window closed, the
    // game quit, the frame limit reached), before the runtime shuts down.
    virtual void ended(uint64_t /*frames*/) {}
};

}  // namespace zs
