#pragma once

#include <string>

#include "platform/engine/runtime.h"
#include "platform/replay/frame_hooks.h"

namespace zs {

struct SdlAppOptions {
    RuntimeOptions runtime;
    bool fullscreen = false;
    // Run this many frames, then quit (0: until the window is closed).
    int frames = 0;
    // Instead of a window: run `frames` frames of 1/60 s (at least one)
    // through the software renderer, without any display, and write the
    // last picture to this PNG file.
    std::string screenshotFile;
    // Writes the time of every presented frame (steady clock, nanoseconds)
    // to this file, one a line.
    std::string frameLogFile;
    // Watches or drives the window's frames (a recorder, a replay); not owned.
    FrameHooks* hooks = nullptr;
};

// Runs the game in a window (or renders a screenshot). Returns the process
// exit code. Every frame advances the game by Time::frameStep(), whatever the
// wall clock did meanwhile: a slow frame slows the game down rather than
// making it jump, and the same input always plays the same game.
int runSdlApp(const SdlAppOptions& options);

}  // namespace zs
