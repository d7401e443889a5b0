#pragma once

#include <string>

#include "platform/engine/runtime.h"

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
};

// Runs the game in a window (or renders a screenshot). Returns the process
// exit code.
int runSdlApp(const SdlAppOptions& options);

}  // namespace zs
