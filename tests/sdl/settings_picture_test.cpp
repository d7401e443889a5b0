// The settings panel as the player sees it, painted by the real painter on a
// software surface: it opens from a tap on the home screen's and the pause
// panel's settings buttons and is drawn over everything else. With
// ZOOSWAP_PICTURE_DIR set, the pictures are written there as PNG files.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/store/preference_store.h"
#include "scenes/settings_panel.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs {
namespace {

class Surface {
public:
    Surface() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(
            0, int(Screen::kDesignWidth), int(Screen::kDesignHeight), 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~Surface() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() { return renderer_; }
    // The brightness (0 .. 765) of the output pixel at a design position,
    // origin bottom left.
    int brightness(int x, int y) {
        SDL_RenderFlush(renderer_);
        int row = surface_->h - 1 - y;
        auto* p = static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch + x * 4;
        return p[0] + p[1] + p[2];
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

struct Case {
    const char* name;
    const char* scene;
    Vec2 settingsButton;  // on the design screen
    bool pause;           // the pause panel first
};

TEST(SettingsPanelPicture, OpensFromATapAndIsDrawnOverTheScreen) {
    const Case cases[] = {
        {"settings-home", kHomeScene, {400, 70}, false},
        // The pause panel (420 x 460 centred on the screen) holds the button
        // at (355, 52) from its bottom left.
        {"settings-pause", kPlayScene, {30 + 355, 170 + 52}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::get().reset();
        session().mode = Mode::Classic;
        Surface surface;
        SdlScreen screen(surface.renderer());
        SdlTextMetrics::Installed metrics;
        HeadlessDriver d({.persistent = false, .seed = 3, .firstScene = c.scene});
        PreferenceStore::current().setInt(kTutorialProgressKey, 4);
        d.seconds(2);
        if (c.pause) {
            ASSERT_TRUE(d.click("PauseButton"));
            d.frames(2);
        }
        screen.paint(true);
        surface.save(std::string(c.name) + "-closed");
        int cornerBefore = surface.brightness(10, 400);
        d.tap(c.settingsButton);
        d.frames(2);
        ASSERT_TRUE(SettingsPanel::instance && SettingsPanel::instance->isOpen())
            << "a tap on the settings button opens the panel";
        screen.paint(true);
        surface.save(c.name);
        // The dimming covers the screen around the panel; the panel's
        // title band is drawn over it.
        EXPECT_LT(surface.brightness(10, 400), cornerBefore);
        EXPECT_GT(surface.brightness(240, 400), surface.brightness(10, 400));
        // Done closes it again.
        ASSERT_TRUE(d.click("SettingsDoneButton"));
        d.frames(1);
        EXPECT_FALSE(SettingsPanel::instance->isOpen());
    }
    Engine::get().reset();
}

}  // namespace
}  // namespace zs
