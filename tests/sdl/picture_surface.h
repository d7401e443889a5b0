// The game as the player sees it, for tests that check its pictures pixel by
// pixel: a 480 x 800 software surface the game's screen paints into. With
// ZOOSWAP_PICTURE_DIR set, save() writes the picture there as a PNG file.

#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/store/preference_store.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs::test {

class PictureSurface {
public:
    PictureSurface() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(
            0, int(Screen::kDesignWidth), int(Screen::kDesignHeight), 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~PictureSurface() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    PictureSurface(const PictureSurface&) = delete;
    PictureSurface& operator=(const PictureSurface&) = delete;
    SDL_Renderer* renderer() { return renderer_; }
    // Output pixel, origin top left.
    SDL_Color at(int x, int y) {
        SDL_RenderFlush(renderer_);
        auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The brightness (0 .. 765) of the output pixel at a design position,
    // origin bottom left.
    int brightness(int x, int y) {
        SDL_Color p = at(x, surface_->h - 1 - y);
        return p.r + p.g + p.b;
    }
    // Every output pixel, row by row from the top.
    std::vector<SDL_Color> pixels() {
        std::vector<SDL_Color> out;
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x) out.push_back(at(x, y));
        return out;
    }
    void save(const std::string& name) {
        const char* dir = std::getenv("ZOOSWAP_PICTURE_DIR");
        if (!dir || !*dir) return;
        SDL_RenderFlush(renderer_);
        std::string file = (std::filesystem::path(dir) / (name + ".png")).string();
        EXPECT_EQ(IMG_SavePNG(surface_, file.c_str()), 0) << file;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// A fresh game in classic mode, the guided games done (and a best score,
// when given), two seconds into `scene`, then on the pause panel when asked;
// its screen paints into `surface`.
class PaintedGame {
    struct Fresh {
        Fresh() {
            Engine::get().reset();
            session().mode = Mode::Classic;
        }
    } fresh_;

public:
    PaintedGame(const char* scene, bool pause, int bestScore = 0)
        : d({.persistent = false, .seed = 3, .firstScene = scene}) {
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        if (bestScore > 0) PreferenceStore::current().setInt(kBestScoreKey, bestScore);
        d.seconds(2);
        if (pause) {
            EXPECT_TRUE(d.click("PauseButton"));
            d.frames(2);
        }
    }

    PictureSurface surface;
    SdlScreen screen{surface.renderer()};
    SdlTextMetrics::Installed metrics;
    HeadlessDriver d;
};

}  // namespace zs::test
