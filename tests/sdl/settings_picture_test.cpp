// The settings panel as the player sees it, painted by the real painter on a
// software surface: it opens from a tap on the home screen's and the pause
// panel's settings buttons and is drawn over everything else. With
// ZOOSWAP_PICTURE_DIR set, the pictures are written there as PNG files.

#include <gtest/gtest.h>

#include <string>

#include "scenes/settings_panel.h"
#include "tests/sdl/picture_surface.h"

namespace zs {
namespace {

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
        test::PaintedGame game(c.scene, c.pause);
        auto& surface = game.surface;
        auto& screen = game.screen;
        auto& d = game.d;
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
