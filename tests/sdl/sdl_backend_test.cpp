// The SDL backend's parts in process: the painter on a software surface and
// the pointer queue on a window of SDL's dummy video driver.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/sdl_text_metrics.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

// A software renderer drawing into a surface of a given size.
class Canvas {
public:
    Canvas(int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~Canvas() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() { return renderer_; }
    // Output pixel, origin top left.
    SDL_Color at(int x, int y) {
        SDL_RenderFlush(renderer_);
        auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

bool is(SDL_Color c, int r, int g, int b) {
    return std::abs(c.r - r) <= 3 && std::abs(c.g - g) <= 3 && std::abs(c.b - b) <= 3;
}

DrawItem solid(Rect r, Color c) {
    DrawItem i;
    i.rect = r;
    i.pivot = {r.x + r.width / 2, r.y + r.height / 2};
    i.color = c;
    return i;
}

SpriteRef svgFile(const std::string& fill) {
    fs::path file = fs::temp_directory_path() /
                    ("zooswap-backend-test-" + std::to_string(getpid()) + "-" + fill + ".svg");
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                        << "<rect width=\"100\" height=\"100\" fill=\"#" << fill << "\"/></svg>";
    auto s = std::make_shared<Sprite>();
    s->file = file.string();
    return s;
}

const Color kRed{1, 0, 0, 1}, kBg{0, 0, 1, 1};

TEST(SdlPainter, FitsTheDesignScreenIntoAWiderOutputWithBars) {
    Canvas c(600, 800);
    SdlPainter painter(c.renderer());
    // A square at the design's lower-left corner, and one running off the right edge.
    painter.paint({solid({0, 0, 10, 10}, kRed), solid({470, 400, 100, 10}, kRed)}, kBg);
    EXPECT_TRUE(is(c.at(30, 400), 0, 0, 0)) << "left bar";
    EXPECT_TRUE(is(c.at(61, 400), 0, 0, 255)) << "design background";
    EXPECT_TRUE(is(c.at(65, 795), 255, 0, 0)) << "lower-left corner of the design screen";
    EXPECT_TRUE(is(c.at(75, 795), 0, 0, 255));
    EXPECT_TRUE(is(c.at(535, 395), 255, 0, 0));
    EXPECT_TRUE(is(c.at(545, 395), 0, 0, 0)) << "nothing is drawn over the right bar";
}

TEST(SdlPainter, RasterisesVectorPicturesAtTheDrawnSizeWithinItsCacheBudget) {
    Canvas c(960, 1600);  // twice the design size
    SdlPainter painter(c.renderer());
    SpriteRef green = svgFile("00ff00");
    DrawItem item = solid({100, 100, 50, 50}, Color::white());
    item.sprite = green;
    painter.paint({item}, kBg);
    EXPECT_TRUE(is(c.at(201, 1600 - 299), 0, 255, 0)) << "top-left inside, at twice the size";
    EXPECT_TRUE(is(c.at(298, 1600 - 202), 0, 255, 0)) << "bottom-right inside";
    EXPECT_TRUE(is(c.at(302, 1600 - 250), 0, 0, 255)) << "right of it";
    EXPECT_EQ(painter.cachedBytes(), 100u * 100 * 4);

    painter.setCacheBudget(300'000);
    for (int size = 20; size < 120; ++size) {
        item.rect.width = item.rect.height = float(size);
        item.color = {1, 1, 1, 0.5f};
        painter.paint({item}, kBg);
        ASSERT_LE(painter.cachedBytes(), 300'000u) << size;
    }
    // The last size is still drawn right, at half opacity.
    EXPECT_TRUE(is(c.at(210, 1600 - 210), 0, 128, 127));
    fs::remove(green->file);
}

// The leftmost and rightmost columns with bright ink in rows [y0, y1), or {-1, -1}.
std::pair<int, int> inkColumns(Canvas& c, int width, int y0, int y1) {
    std::pair<int, int> ink{-1, -1};
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < width; ++x)
            if (c.at(x, y).r > 160) {
                if (ink.first < 0 || x < ink.first) ink.first = x;
                ink.second = std::max(ink.second, x);
            }
    return ink;
}

TEST(SdlPainter, AlignsEachLineOfATextOnItsOwn) {
    // A 280 x 200 box whose top is 300 px down the output; two lines at 40 px
    // are 90 px tall and sit in the middle, the second from 400 to 445 px down.
    DrawItem text = solid({100, 300, 280, 200}, Color::white());
    text.kind = DrawItem::Kind::Text;
    text.onCanvas = true;
    text.text = "WWWWWW\nW";
    text.fontPx = 40;
    struct Case {
        DrawItem::HAlign align;
        int firstMin, firstMax, lastMin, lastMax;  // where the second line's ink may be
    };
    const Case cases[] = {{DrawItem::HAlign::Left, 100, 110, 130, 160},
                          {DrawItem::HAlign::Center, 215, 225, 255, 265},
                          {DrawItem::HAlign::Right, 320, 350, 370, 380}};
    for (const Case& k : cases) {
        Canvas c(480, 800);
        SdlPainter painter(c.renderer());
        text.hAlign = k.align;
        painter.paint({text}, kBg);
        auto [first, last] = inkColumns(c, 480, 402, 443);
        EXPECT_TRUE(first >= k.firstMin && first <= k.firstMax && last >= k.lastMin &&
                    last <= k.lastMax)
            << "align " << int(k.align) << ": second line's ink from " << first << " to " << last;
        auto [top, bottom] = inkColumns(c, 480, 357, 398);
        EXPECT_GT(bottom - top, 180) << "the first line is the long one";
    }
}

TEST(SdlTextMetrics, MeasuresWithTheFontAndFallsBackToTheModelWithoutIt) {
    {
        SdlTextMetrics::Installed installed;
        EXPECT_NE(&TextMetrics::current(), &GameFontModel::shared());
        EXPECT_FLOAT_EQ(TextMetrics::current().lineHeight(28), 32);
    }
    EXPECT_EQ(&TextMetrics::current(), &GameFontModel::shared());

    Log::setCapture(true);
    SdlTextMetrics missing("/nowhere/game.ttf");
    EXPECT_FLOAT_EQ(missing.lineWidth("Level complete", 28),
                    GameFontModel::shared().lineWidth("Level complete", 28));
    EXPECT_FLOAT_EQ(missing.lineHeight(28), GameFontModel::shared().lineHeight(28));
    std::vector<std::string> lines = Log::takeCaptured();
    Log::setCapture(false);
    ASSERT_EQ(lines.size(), 1u) << "one line, not one per measurement";
    EXPECT_NE(lines[0].find("/nowhere/game.ttf"), std::string::npos) << lines[0];
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Input::reset();
    }
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Input::reset();
    }
    void open(int w, int h) {
        window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        input.handle(e, window);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.handle(e, window);
    }
    void key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        input.handle(e, window);
    }
    // What one frame sees.
    struct Seen {
        bool down, held, up, back;
        Vec3 at;
    };
    Seen frame() {
        input.beforeFrame();
        Seen s{Input::getMouseButtonDown(0), Input::getMouseButton(0), Input::getMouseButtonUp(0),
               Input::getKeyDown(Key::Back), Input::mousePosition()};
        Input::endFrame();
        return s;
    }

    SDL_Window* window = nullptr;
    SdlInput input;
};

TEST_F(SdlInputTest, APressAndReleaseBetweenTwoFramesAreSeenOnTwoFrames) {
    open(480, 800);
    mouse(SDL_MOUSEBUTTONDOWN, 360, 725);
    mouse(SDL_MOUSEBUTTONUP, 362, 725);
    Seen a = frame();
    EXPECT_TRUE(a.down && a.held && !a.up);
    EXPECT_EQ(a.at, Vec3(360, 75, 0)) << "origin at the bottom left";
    Seen b = frame();
    EXPECT_TRUE(!b.down && !b.held && b.up);
    EXPECT_EQ(b.at, Vec3(362, 75, 0));
    Seen c = frame();
    EXPECT_TRUE(!c.down && !c.held && !c.up);
}

TEST_F(SdlInputTest, MapsALetterboxedWindowAndTakesTheFirstFingerOnly) {
    open(960, 800);  // the design screen sits in the middle, 240 pixels from the left
    finger(SDL_FINGERDOWN, 7, 0.625f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);                // a second finger is ignored
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // and so is the touch's mouse copy
    finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f);
    Seen a = frame();
    EXPECT_TRUE(a.down);
    EXPECT_EQ(a.at, Vec3(360, 400, 0));
    Seen b = frame();
    EXPECT_TRUE(b.held);
    EXPECT_EQ(b.at, Vec3(480, 600, 0));
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    EXPECT_TRUE(frame().held) << "the other finger's release does not count";
    finger(SDL_FINGERUP, 7, 0.75f, 0.25f);
    EXPECT_TRUE(frame().up);
}

TEST_F(SdlInputTest, EveryBackPressReachesItsOwnFrame) {
    open(480, 800);
    key(SDLK_ESCAPE);
    key(SDLK_AC_BACK);
    key(SDLK_a);
    EXPECT_TRUE(frame().back);
    EXPECT_TRUE(frame().back);
    EXPECT_FALSE(frame().back);
}

}  // namespace
}  // namespace zs
