/*
 * Switches an SDL window in and out of desktop fullscreen, reading the current state from SDL's
 * own flags.
 */
#include "platform/sdl/sdl_window.h"

#include <string>

#include "platform/core/log.h"

namespace zs {

void SdlWindow::setFullscreen(bool fullscreen) {
    if (fullscreen == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::info(std::string("video: cannot ") + (fullscreen ? "enter" : "leave") +
                  " fullscreen: " + SDL_GetError());
}

bool SdlWindow::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test covers both fullscreen kinds.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace zs
