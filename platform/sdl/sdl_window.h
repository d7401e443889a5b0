#pragma once

#include <SDL2/SDL.h>

#include "platform/render/window.h"

namespace zs {

// Fullscreen for an SDL window: it takes the whole desktop at its own
// resolution (no mode change), and the painter and the pointer mapping
// letterbox the design screen into whatever size the window has.
class SdlWindow : public WindowBackend {
public:
    explicit SdlWindow(SDL_Window* window) : window_(window) {}
    void setFullscreen(bool fullscreen) override;
    bool isFullscreen() const override;

private:
    SDL_Window* window_;
};

}  // namespace zs
