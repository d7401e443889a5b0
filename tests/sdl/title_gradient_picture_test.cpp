// The gold titles as the player sees them, painted by the real painter on a
// software surface: the pause panel's "Paused" and home's best score run
// from a pale gold at the top of their letters to a deep gold at their foot.
// With ZOOSWAP_PICTURE_DIR set, the pictures are written there as PNG files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "tests/sdl/picture_surface.h"

namespace zs {
namespace {

// The mean blue of the title's gold letter pixels (red near full, where the
// picture without the title differs) of each output row, top down, for the
// rows that have some.
std::vector<double> goldRows(test::PictureSurface& with, const std::vector<SDL_Color>& without) {
    std::vector<double> rows;
    const int width = int(Screen::kDesignWidth);
    for (int y = 0; y < int(Screen::kDesignHeight); ++y) {
        double blue = 0;
        int n = 0;
        for (int x = 0; x < width; ++x) {
            SDL_Color p = with.at(x, y), q = without[size_t(y * width + x)];
            bool differs = p.r != q.r || p.g != q.g || p.b != q.b;
            if (differs && p.r >= 245 && p.g >= 170) blue += p.b, ++n;
        }
        if (n >= 3) rows.push_back(blue / n);
    }
    return rows;
}

TEST(TitleGradientPicture, GoldTitlesRunFromAPaleTopToADeepFoot) {
    struct Case {
        const char* name;
        const char* scene;
        const char* title;
        bool pause;  // the pause panel first
    };
    const Case cases[] = {
        {"title-paused", kPlayScene, "PausePanelTitle", true},
        {"title-best", kHomeScene, "ClassicBest", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PaintedGame game(c.scene, c.pause, 4820);
        GameObject* title = Engine::get().find(c.title);
        ASSERT_NE(title, nullptr);
        // The picture without the title, then with it; the draw list is
        // built in a frame's draw step.
        Text* text = title->getComponent<Text>();
        text->enabled = false;
        game.d.frames(1);
        game.screen.paint(true);
        std::vector<SDL_Color> bare = game.surface.pixels();
        text->enabled = true;
        game.d.frames(1);
        game.screen.paint(true);
        game.surface.save(c.name);

        auto rows = goldRows(game.surface, bare);
        ASSERT_GE(rows.size(), 12u) << "the title's letters are gold";
        // The titles' gradient: blue 0.86 at the top (219), 0.3 at the foot (77).
        double top = (rows[0] + rows[1] + rows[2]) / 3;
        double foot = (rows[rows.size() - 1] + rows[rows.size() - 2] + rows[rows.size() - 3]) / 3;
        EXPECT_GT(top, 170) << "pale at the top";
        EXPECT_LT(foot, 125) << "deep at the foot";
        EXPECT_GT(top - foot, 80);
    }
    Engine::get().reset();
}

}  // namespace
}  // namespace zs
