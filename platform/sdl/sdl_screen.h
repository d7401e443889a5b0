#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/render/draw_list.h"
#include "platform/sdl/sdl_painter.h"

namespace zs {

// The game's picture on an SDL renderer, for the window, the screenshot and
// the benchmarks alike: the draw list is built at the engine's drawing point;
// the first paint after a scene loads prepares every picture the scene can
// draw (templates and hidden panels included) before it draws; later paints
// happen only when the picture changed.
class SdlScreen {
public:
    explicit SdlScreen(SDL_Renderer* renderer);
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // After a frame: paints when the draw list changed since the last paint,
    // when forced, or when pictures made in the background change the output.
    // True when it painted.
    bool paint(bool force = false);
    // Between frames: takes pictures made in the background and queues the
    // next ones. True when the output should be painted again.
    bool update();

    SdlPainter& painter() { return painter_; }
    const DrawList& list() const { return list_; }
    // Whether the last paint prepared a newly loaded scene first.
    bool lastPaintPrepared() const { return lastPaintPrepared_; }

private:
    SdlPainter painter_;
    DrawList list_;
    bool sceneLoaded_ = false;
    bool outputStale_ = false;
    bool painted_ = false;
    bool lastPaintPrepared_ = false;
    uint64_t shown_ = 0;
    std::vector<PictureUse> uses_;
};

}  // namespace zs
