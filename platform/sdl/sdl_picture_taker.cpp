/*
 * Draws into a 32-bit surface in memory through a software renderer and saves that surface as PNG.
 * The constructor fixes the screen size, then builds surface, renderer, screen and metrics,
 * stopping at the first renderer failure. take() works only once that chain is complete, which
 * ready() reads from the presence of the screen.
 */
#include "platform/sdl/sdl_picture_taker.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <optional>

#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_text_metrics.h"

namespace zs {

struct SdlPictureTaker::Parts {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::optional<SdlScreen> screen;
    std::optional<SdlTextMetrics::Installed> metrics;
};

SdlPictureTaker::SdlPictureTaker() : parts_(std::make_unique<Parts>()) {
    if (IMG_Init(IMG_INIT_PNG) == 0) Log::info(std::string("picture: ") + IMG_GetError());
    Screen::set(Screen::kDesignWidth, Screen::kDesignHeight,
                {0, 0, Screen::kDesignWidth, Screen::kDesignHeight});
    parts_->surface = SDL_CreateRGBSurfaceWithFormat(
        0, int(Screen::kDesignWidth), int(Screen::kDesignHeight), 32, SDL_PIXELFORMAT_ARGB8888);
    if (parts_->surface) parts_->renderer = SDL_CreateSoftwareRenderer(parts_->surface);
    if (!parts_->renderer) {
        Log::info(std::string("picture: no software renderer: ") + SDL_GetError());
        return;
    }
    parts_->screen.emplace(parts_->renderer);
    parts_->metrics.emplace();
}

SdlPictureTaker::~SdlPictureTaker() {
    // Reverse order of construction: the screen's painter was given the renderer, and the renderer
    // draws into the surface, so each user goes before what it uses.
    parts_->metrics.reset();
    parts_->screen.reset();
    if (parts_->renderer) SDL_DestroyRenderer(parts_->renderer);
    if (parts_->surface) SDL_FreeSurface(parts_->surface);
    IMG_Quit();
}

bool SdlPictureTaker::ready() const {
    return parts_->screen.has_value();
}

bool SdlPictureTaker::take(const std::string& file) {
    if (!ready()) return false;
    parts_->screen->paint(true);
    // SDL may batch draw commands, so without the flush the surface could be saved before they
    // reach its pixels.
    SDL_RenderFlush(parts_->renderer);
    if (IMG_SavePNG(parts_->surface, file.c_str()) != 0) {
        Log::info("picture: cannot write " + file + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace zs
