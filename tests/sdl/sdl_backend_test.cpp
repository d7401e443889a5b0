// The SDL backend's parts in process: the painter on a software surface and
// the pointer queue on a window of SDL's dummy video driver.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sdl/sdl_window.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

bool is(SDL_Color c, int r, int g, int b) {
    return std::abs(c.r - r) <= 3 && std::abs(c.g - g) <= 3 && std::abs(c.b - b) <= 3;
}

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
    SDL_Surface* surface() { return surface_; }
    // How many pixels differ from another canvas of the same size.
    long differences(Canvas& other) {
        SDL_RenderFlush(renderer_);
        SDL_RenderFlush(other.renderer_);
        long n = 0;
        for (int y = 0; y < surface_->h; ++y) {
            auto* a = static_cast<const Uint32*>(surface_->pixels) + y * surface_->pitch / 4;
            auto* b =
                static_cast<const Uint32*>(other.surface_->pixels) + y * other.surface_->pitch / 4;
            for (int x = 0; x < surface_->w; ++x) n += a[x] != b[x];
        }
        return n;
    }
    // Output pixel, origin top left.
    SDL_Color at(int x, int y) {
        SDL_RenderFlush(renderer_);
        auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The centre of the pixels of a colour, in output pixels; (-1, -1) if none.
    SDL_FPoint centreOf(int r, int g, int b) {
        SDL_RenderFlush(renderer_);
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < surface_->h; ++y) {
            auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
            for (int x = 0; x < surface_->w; ++x) {
                const Uint8* p = row + x * 4;
                if (is({p[0], p[1], p[2], p[3]}, r, g, b)) sx += x + 0.5, sy += y + 0.5, ++n;
            }
        }
        if (n == 0) return {-1, -1};
        return {float(sx / n), float(sy / n)};
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

DrawItem solid(Rect r, Color c) {
    DrawItem i;
    i.rect = r;
    i.pivot = {r.x + r.width / 2, r.y + r.height / 2};
    i.color = c;
    return i;
}

// A vector picture of the given size and body, removed with the test.
class SvgFile {
public:
    SvgFile(const std::string& name, int w, int h, const std::string& body) {
        path_ = fs::temp_directory_path() /
                ("zooswap-backend-test-" + std::to_string(getpid()) + "-" + name + ".svg");
        std::ofstream(path_) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w
                             << "\" height=\"" << h << "\" viewBox=\"0 0 " << w << ' ' << h << "\">"
                             << body << "</svg>";
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->file = path_.string();
        s->widthPx = float(w);
        s->heightPx = float(h);
        sprite = s;
    }
    ~SvgFile() { fs::remove(path_); }
    SpriteRef sprite;

private:
    fs::path path_;
};

SpriteRef svgFile(const std::string& fill) {
    fs::path file = fs::temp_directory_path() /
                    ("zooswap-backend-test-" + std::to_string(getpid()) + "-" + fill + ".svg");
    // A dot of a hardly different colour in the middle: a picture of one
    // colour would keep no pixels at all.
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                        << "<rect width=\"100\" height=\"100\" fill=\"#" << fill << "\"/>"
                        << "<rect x=\"49\" y=\"49\" width=\"2\" height=\"2\" fill=\"#010101\" "
                        << "fill-opacity=\"0.01\"/></svg>";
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

// A repaint of the changed parts only must leave the same pixels as a full
// repaint, frame after frame: moving, turning, fading, growing and
// disappearing items over a picture that stays.
TEST(SdlPainter, RepaintingOnlyTheChangedPartsLeavesThePixelsOfAFullRepaint) {
    SvgFile ball("ball", 100, 100,
                 "<circle cx='50' cy='50' r='45' fill='#e53935' stroke='#222' "
                 "stroke-width='6'/>");
    SvgFile back("back", 480, 800,
                 "<rect width='480' height='800' fill='#8bc34a'/>"
                 "<circle cx='240' cy='400' r='200' fill='#cddc39'/>");
    Canvas partial(480, 800), full(480, 800);
    SdlPainter a(partial.renderer()), b(full.renderer());
    b.setPartialRepaint(false);
    std::vector<PictureUse> uses{{back.sprite, {0, 0, 480, 800}}, {ball.sprite, {0, 0, 60, 60}}};
    a.prepareScene(uses);
    b.prepareScene(uses);
    for (int frame = 0; frame < 40; ++frame) {
        std::vector<DrawItem> items;
        DrawItem bg = solid({0, 0, 480, 800}, Color::white());
        bg.sprite = back.sprite;
        items.push_back(bg);
        for (int i = 0; i < 12; ++i) {
            bool moves = i % 3 == 0;
            float x = 20 + 36.0f * i + (moves ? float(frame * 3) : 0);
            DrawItem piece = solid({x, 100 + 40.0f * i, 60, 60}, Color::white());
            piece.sprite = ball.sprite;
            if (i == 4) piece.rotation = float(frame * 7);
            if (i == 5) piece.color.a = 0.2f + 0.02f * float(frame);
            if (i == 7) {  // grows as a piece does when it appears: scaled copies
                float s = 10 + 2.0f * float(frame);
                piece.rect = {300 - s / 2, 600 - s / 2, s, s};
            }
            if (i == 8 && frame % 10 > 5) continue;  // comes and goes
            items.push_back(piece);
        }
        DrawItem label;
        label.kind = DrawItem::Kind::Text;
        label.text = "Score " + std::to_string(frame / 4 * 10);
        label.fontPx = 30;
        label.outlinePx = 2;
        label.rect = {140, 720, 200, 40};
        items.push_back(label);
        a.paint(items, kBg);
        b.paint(items, kBg);
        ASSERT_EQ(partial.differences(full), 0) << "frame " << frame;
    }
    EXPECT_GT(a.stats().partialPaints, 30u) << "most frames repainted only their changes";
    EXPECT_LT(a.stats().lastPaintedArea, 0.5);
    EXPECT_GT(a.stats().scaledDraws, 0u) << "the growing piece scaled the prepared raster";
    EXPECT_EQ(a.stats().misses, 0u) << "every picture was prepared";
}

// A picture much taller than the output is kept as bands of the output's
// width, only near the view; it draws the same as a whole raster would.
TEST(SdlPainter, DrawsABigPictureFromBandsNearTheView) {
    // Eight horizontal stripes of 400 px: red, green, blue, white, twice, from the top.
    std::string stripes;
    const char* colours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffffff"};
    for (int i = 0; i < 8; ++i)
        stripes += "<rect y='" + std::to_string(400 * i) + "' width='480' height='400' fill='" +
                   colours[i % 4] + "'/>";
    SvgFile tall("tall", 480, 3200, stripes);
    Canvas c(480, 800);
    SdlPainter painter(c.renderer());
    DrawItem item = solid({0, -1200, 480, 3200}, Color::white());  // rows 1200 to 2000 in view
    item.sprite = tall.sprite;
    painter.prepareScene({{tall.sprite, item.rect}});
    painter.paint({item}, {0, 0, 0, 1});
    EXPECT_EQ(painter.stats().misses, 0u);
    EXPECT_TRUE(is(c.at(240, 5), 255, 255, 255)) << "the fourth stripe at the top";
    EXPECT_TRUE(is(c.at(240, 395), 255, 255, 255));
    EXPECT_TRUE(is(c.at(240, 405), 255, 0, 0)) << "the fifth stripe below it";
    EXPECT_TRUE(is(c.at(240, 795), 255, 0, 0));
    EXPECT_LT(painter.cachedBytes(), 480u * 3200 * 4) << "not the whole picture at once";

    // Scrolled by a screen: the bands coming into view were made near it.
    item.rect.y = -400;
    painter.update();
    painter.finishBackgroundWork();
    painter.paint({item}, {0, 0, 0, 1});
    EXPECT_EQ(painter.stats().misses, 0u);
    EXPECT_TRUE(is(c.at(240, 5), 0, 255, 0));
    EXPECT_TRUE(is(c.at(240, 405), 0, 0, 255));
}

// A size that stays gets a raster of its own in the background; the output
// is then painted again with it.
TEST(SdlPainter, ASizeThatStaysIsRasterisedInTheBackground) {
    SvgFile ball("ball2", 100, 100, "<circle cx='50' cy='50' r='50' fill='#ff0000'/>");
    Canvas c(480, 800);
    SdlPainter painter(c.renderer());
    DrawItem item = solid({100, 100, 100, 100}, Color::white());
    item.sprite = ball.sprite;
    painter.prepareScene({{ball.sprite, item.rect}});
    size_t prepared = painter.cachedTextures();
    item.rect = {100, 100, 70, 70};
    painter.paint({item}, kBg);
    painter.paint({item}, kBg);
    EXPECT_EQ(painter.stats().scaledDraws, 2u);
    EXPECT_FALSE(painter.update()) << "queued, not yet made";
    painter.finishBackgroundWork();
    EXPECT_EQ(painter.cachedTextures(), prepared + 1);
    painter.paint({item}, kBg);
    EXPECT_EQ(painter.stats().scaledDraws, 2u) << "drawn from its own raster now";
    EXPECT_EQ(painter.stats().misses, 0u);
}

// A hidden picture larger than a quarter of the output is prepared at half
// its size and gets its own size in the background when shown; the scene's
// prepared pictures stay however many other pictures come and go.
TEST(SdlPainter, HiddenLargePicturesArePreparedAtHalfSizeAndScenePicturesStay) {
    SvgFile panel("panel", 400, 400,
                  "<rect width='400' height='400' fill='#ff0000'/>"
                  "<rect x='100' y='100' width='200' height='200' fill='#00ff00'/>");
    SvgFile ball("ball3", 100, 100, "<circle cx='50' cy='50' r='50' fill='#ffffff'/>");
    Canvas c(480, 800);
    SdlPainter painter(c.renderer());
    DrawItem shown = solid({0, 0, 60, 60}, Color::white());
    shown.sprite = ball.sprite;
    DrawItem opened = solid({40, 200, 400, 400}, Color::white());
    opened.sprite = panel.sprite;
    painter.prepareScene({{ball.sprite, shown.rect, true}, {panel.sprite, opened.rect, false}});
    EXPECT_GE(painter.cachedBytes(), 200u * 200 * 4);
    EXPECT_LT(painter.cachedBytes(), 200u * 200 * 4 + 100u * 100 * 4) << "the panel at half size";

    // Many sizes of a moment and texts: the budget lets them go, not the scene's pictures.
    for (int size = 20; size < 200; size += 3) {
        DrawItem grow = solid({300, 100, float(size), float(size)}, Color::white());
        grow.sprite = ball.sprite;
        DrawItem label;
        label.kind = DrawItem::Kind::Text;
        label.text = std::to_string(size);
        label.fontPx = 60;
        label.rect = {0, 700, 480, 80};
        painter.paint({shown, grow, label}, kBg);
        painter.paint({shown, grow, label}, kBg);
        painter.update();
        painter.finishBackgroundWork();
        ASSERT_LE(painter.cachedBytes(), painter.cacheBudget()) << size;
    }
    const size_t scaledBefore = painter.stats().scaledDraws;
    painter.paint({shown, opened}, kBg);
    EXPECT_EQ(painter.stats().misses, 0u) << "the prepared pictures were all kept";
    EXPECT_EQ(painter.stats().scaledDraws, scaledBefore + 1) << "first shown scaled up";
    EXPECT_TRUE(is(c.at(240, 400), 0, 255, 0));
    EXPECT_TRUE(is(c.at(60, 220), 255, 0, 0));
    painter.finishBackgroundWork();
    painter.paint({shown, opened}, kBg);
    EXPECT_EQ(painter.stats().scaledDraws, scaledBefore + 1) << "then from its own size";
    EXPECT_EQ(painter.stats().misses, 0u);
}

// A picture of one colour keeps no pixels and draws as a tinted rectangle of
// that colour, at any size.
TEST(SdlPainter, APictureOfOneColourIsDrawnAsARectangle) {
    SvgFile veil("veil", 480, 800,
                 "<rect width='480' height='800' fill='#ff0000' fill-opacity='0.5'/>");
    Canvas c(480, 800);
    SdlPainter painter(c.renderer());
    DrawItem item = solid({0, 0, 480, 800}, Color::white());
    item.sprite = veil.sprite;
    painter.prepareScene({{veil.sprite, item.rect, false}});
    EXPECT_EQ(painter.cachedBytes(), 0u);
    painter.paint({item}, {0, 0, 1, 1});
    EXPECT_TRUE(is(c.at(240, 400), 128, 0, 127)) << "half red over blue";
    item.rect = {100, 100, 50, 50};
    item.color = {0, 1, 1, 1};  // a tint with no red: black at half opacity
    painter.paint({item}, {0, 0, 1, 1});
    EXPECT_TRUE(is(c.at(125, 675), 0, 0, 128));
    EXPECT_TRUE(is(c.at(90, 675), 0, 0, 255)) << "beside it, the background";
    EXPECT_EQ(painter.stats().misses, 0u);
    EXPECT_EQ(painter.cachedBytes(), 0u);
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
    // One painter for every case, repainting: the cached text of one alignment
    // must not stand in for another, and the repaint must clear the old lines.
    Canvas c(480, 800);
    SdlPainter painter(c.renderer());
    for (const Case& k : cases) {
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

// The rows of the output with red or blue ink (fill, not outline), top
// down, each with its brightest such pixel.
std::vector<std::pair<int, SDL_Color>> inkRows(Canvas& c, int width, int height) {
    std::vector<std::pair<int, SDL_Color>> rows;
    for (int y = 0; y < height; ++y) {
        SDL_Color best{0, 0, 0, 0};
        for (int x = 0; x < width; ++x) {
            SDL_Color p = c.at(x, y);
            if (p.g < 60 && p.r + p.b > best.r + best.b) best = p;
        }
        if (best.r + best.b > 200) rows.emplace_back(y, best);
    }
    return rows;
}

// A text with a bottom colour: each line's letters run from the top colour
// at their top to the bottom colour at the baseline, the outline keeps its
// own colour, and repainting in other colours reuses the cached texture.
TEST(SdlPainter, DrawsAGradientTextLineByLineFromTheTopColourToTheBottomColour) {
    DrawItem text = solid({40, 200, 400, 400}, kRed);
    text.kind = DrawItem::Kind::Text;
    text.onCanvas = true;
    text.text = "HHH\nHHH";
    text.fontPx = 80;
    text.bottomColor = Color{0, 0, 1, 1};
    text.outlinePx = 3;
    text.outlineColor = {0, 1, 0, 1};
    Canvas c(480, 800);
    SdlPainter painter(c.renderer());
    painter.paint({text}, Color::black());
    auto rows = inkRows(c, 480, 800);
    ASSERT_GT(rows.size(), 80u);
    // Two lines: the ink rows fall in two runs.
    size_t gap = 1;
    while (gap < rows.size() && rows[gap].first == rows[gap - 1].first + 1) ++gap;
    ASSERT_LT(gap, rows.size()) << "two lines of ink";
    for (auto [begin, end] : {std::pair{size_t(0), gap}, std::pair{gap, rows.size()}}) {
        SCOPED_TRACE(begin);
        ASSERT_GT(end - begin, 40u);
        SDL_Color top = rows[begin + 2].second, bottom = rows[end - 3].second;
        SDL_Color middle = rows[(begin + end) / 2].second;
        EXPECT_TRUE(top.r > 220 && top.b < 35) << int(top.r) << "," << int(top.b);
        EXPECT_TRUE(bottom.b > 220 && bottom.r < 35) << int(bottom.r) << "," << int(bottom.b);
        EXPECT_TRUE(middle.r > 80 && middle.b > 80) << int(middle.r) << "," << int(middle.b);
    }
    // The outline is green above the first line and below the last.
    int top = rows.front().first, bottom = rows.back().first;
    auto green = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 480; ++x) n += is(c.at(x, y), 0, 255, 0);
        return n;
    };
    EXPECT_GT(green(top - 4, top), 20);
    EXPECT_GT(green(bottom + 1, bottom + 5), 20);

    size_t textures = painter.cachedTextures(), bytes = painter.cachedBytes();
    text.color = {0, 0, 1, 1};
    text.bottomColor = kRed;
    painter.paint({text}, Color::black());
    EXPECT_EQ(painter.cachedTextures(), textures);
    EXPECT_EQ(painter.cachedBytes(), bytes);
    rows = inkRows(c, 480, 800);
    ASSERT_GT(rows.size(), 80u);
    EXPECT_GT(rows[2].second.b, 220) << "the top colour is now blue";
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

// Window sizes the design screen is fitted into: where it lands, and the
// expected scale and bars.
struct Fit {
    int w, h;
    float scale, offsetX, offsetY;
};
const Fit kFits[] = {
    {480, 800, 1, 0, 0},           // the design size
    {1080, 1920, 2.25f, 0, 60},    // a tall phone: bars at top and bottom
    {1920, 1080, 1.35f, 636, 0},   // landscape fullscreen: bars on the sides
    {800, 480, 0.6f, 256, 0},      // small landscape
    {333, 777, 0.69375f, 0, 111},  // odd sizes
};

TEST(DesignFit, FitsTheDesignScreenAndMapsBothWays) {
    for (const Fit& f : kFits) {
        SCOPED_TRACE(std::to_string(f.w) + "x" + std::to_string(f.h));
        DesignFit fit = DesignFit::of(float(f.w), float(f.h));
        EXPECT_FLOAT_EQ(fit.scale, f.scale);
        EXPECT_NEAR(fit.offsetX, f.offsetX, 1e-3);
        EXPECT_NEAR(fit.offsetY, f.offsetY, 1e-3);
        // The design's top-left and bottom-right corners touch the bars.
        SDL_FPoint topLeft = fit.toOutput(0, 800), bottomRight = fit.toOutput(480, 0);
        EXPECT_NEAR(topLeft.x, f.offsetX, 1e-3);
        EXPECT_NEAR(topLeft.y, f.offsetY, 1e-3);
        EXPECT_NEAR(bottomRight.x, f.w - f.offsetX, 1e-3);
        EXPECT_NEAR(bottomRight.y, f.h - f.offsetY, 1e-3);
        for (SDL_FPoint d : {SDL_FPoint{0, 0}, SDL_FPoint{360, 75}, SDL_FPoint{479, 799}}) {
            SDL_FPoint o = fit.toOutput(d.x, d.y);
            SDL_FPoint back = fit.toDesign(o.x, o.y);
            EXPECT_NEAR(back.x, d.x, 1e-3);
            EXPECT_NEAR(back.y, d.y, 1e-3);
        }
    }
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
    void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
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
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        input.handle(e, window);
    }
    void button(SDL_GameControllerButton b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = Uint8(b);
        input.handle(e, window);
    }
    // What one frame sees.
    struct Seen {
        bool down, held, up, back;
        Vec3 at;
        std::string keys;  // the keys down this frame, as letters of kKeyLetters
    };
    static constexpr const char* kKeyLetters = "LRUDESTPB";  // in Key's order
    Seen frame() {
        input.beforeFrame();
        Seen s{Input::getMouseButtonDown(0), Input::getMouseButton(0), Input::getMouseButtonUp(0),
               Input::getKeyDown(Key::Back), Input::mousePosition()};
        for (int k = 0; k < kKeyCount; ++k)
            if (Input::getKeyDown(Key(k))) s.keys += kKeyLetters[k];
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

TEST_F(SdlInputTest, TwoTapsWithinOneFrameAreTwoClicksOverFourFrames) {
    open(480, 800);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 700);
    mouse(SDL_MOUSEBUTTONUP, 100, 700);
    mouse(SDL_MOUSEBUTTONDOWN, 300, 500);
    mouse(SDL_MOUSEBUTTONUP, 300, 500);
    std::vector<std::pair<bool, bool>> edges;  // (down, up) per frame
    std::vector<Vec3> at;
    for (int i = 0; i < 5; ++i) {
        Seen s = frame();
        edges.emplace_back(s.down, s.up);
        at.push_back(s.at);
    }
    EXPECT_EQ(edges,
              (std::vector<std::pair<bool, bool>>{
                  {true, false}, {false, true}, {true, false}, {false, true}, {false, false}}));
    EXPECT_EQ(at[1], Vec3(100, 100, 0));
    EXPECT_EQ(at[2], Vec3(300, 300, 0)) << "the second press is seen where it happened";
}

TEST_F(SdlInputTest, KeyboardAndControllerKeys) {
    open(480, 800);
    struct Case {
        const char* what;
        std::function<void()> events;
        std::vector<std::string> frames;  // keys seen by each frame from the first
    };
    std::vector<Case> cases = {
        {"arrows, space, both enters and escape",
         [this] {
             for (SDL_Keycode k :
                  {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE})
                 key(k);
             key(SDLK_KP_ENTER);
         },
         {"LRUDESB", "E", ""}},
        {"tab, and shift + tab as previous",
         [this] {
             key(SDLK_TAB);
             key(SDLK_TAB, KMOD_LSHIFT);
         },
         {"TP", ""}},
        {"a held arrow repeats; held enter and back do not",
         [this] {
             key(SDLK_DOWN);
             key(SDLK_DOWN, KMOD_NONE, true);
             key(SDLK_RETURN, KMOD_NONE, true);
             key(SDLK_ESCAPE, KMOD_NONE, true);
         },
         {"D", "D", ""}},
        {"each back press in its own frame, and the keys after it wait",
         [this] {
             key(SDLK_ESCAPE);
             key(SDLK_AC_BACK);
             key(SDLK_LEFT);
             key(SDLK_a);
         },
         {"B", "LB", ""}},
        {"controller: d-pad, A and Start enter, B back; others nothing",
         [this] {
             button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
             button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
             button(SDL_CONTROLLER_BUTTON_DPAD_UP);
             button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
             button(SDL_CONTROLLER_BUTTON_A);
             button(SDL_CONTROLLER_BUTTON_B);
             button(SDL_CONTROLLER_BUTTON_X);
             button(SDL_CONTROLLER_BUTTON_START);
         },
         {"LRUDEB", "E", ""}},
        {"a flood of repeats while frames stall is cut short",
         [this] {
             for (int i = 0; i < 30; ++i) key(SDLK_UP, KMOD_NONE, i > 0);
         },
         std::vector<std::string>(SdlInput::kMaxQueuedKeys, "U")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        input.reset();
        c.events();
        std::vector<std::string> seen;
        for (size_t i = 0; i < c.frames.size() + 1; ++i) seen.push_back(frame().keys);
        c.frames.push_back("");
        EXPECT_EQ(seen, c.frames);
    }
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

// What is drawn at a design point is what a click on it hits, at every window
// size: the painter fits its output and the pointer its window the same way.
TEST_F(SdlInputTest, ClicksHitWhatIsDrawnThereAtEveryWindowSize) {
    for (const Fit& f : kFits) {
        SCOPED_TRACE(std::to_string(f.w) + "x" + std::to_string(f.h));
        Canvas c(f.w, f.h);
        SdlPainter painter(c.renderer());
        painter.paint({solid({350, 65, 20, 20}, kRed)}, kBg);
        SDL_FPoint red = c.centreOf(255, 0, 0);
        ASSERT_GE(red.x, 0) << "the square is drawn";

        if (window) SDL_DestroyWindow(window);
        open(f.w, f.h);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        ASSERT_EQ(ww, f.w);
        ASSERT_EQ(wh, f.h);
        mouse(SDL_MOUSEBUTTONDOWN, int(red.x), int(red.y));
        mouse(SDL_MOUSEBUTTONUP, int(red.x), int(red.y));
        Vec3 at = frame().at;
        frame();
        // Both the drawing and the mouse snap to whole window pixels.
        const float slack = 2 / f.scale;
        EXPECT_NEAR(at.x, 360, slack);
        EXPECT_NEAR(at.y, 75, slack);
        // A click on a bar lands outside the design screen, on nothing.
        if (f.offsetX >= 1) {
            motion(0, f.h / 2);
            EXPECT_LT(frame().at.x, 0);
        }
        if (f.offsetY >= 1) {
            motion(f.w / 2, f.h - 1);
            EXPECT_LT(frame().at.y, 0);
        }
    }
}

// The fullscreen switch keeps the desktop's resolution (no mode change) and
// leaves it again; the game reaches it through Window.
TEST_F(SdlInputTest, FullscreenTakesTheDesktopAndLeavesIt) {
    open(480, 800);
    Window::setBackend(std::make_shared<SdlWindow>(window));
    Window::toggleFullscreen();
    EXPECT_TRUE(Window::isFullscreen());
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
    Window::setFullscreen(true);  // already there: nothing changes
    EXPECT_TRUE(Window::isFullscreen());
    Window::toggleFullscreen();
    EXPECT_FALSE(Window::isFullscreen());
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    Window::setBackend(nullptr);
    EXPECT_FALSE(Window::isFullscreen()) << "a fresh headless window";
}

// A controller plugged in while the game runs, as SDL's virtual joystick.
TEST_F(SdlInputTest, AControllerPluggedInLaterIsOpenedAndItsButtonsArrive) {
    // The test's window never has the focus; SDL drops controller events then.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    open(480, 800);
    input.openControllers();
    size_t before = input.openControllerCount();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);  // to move its buttons
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handle(e, window);
    };
    pump();
    EXPECT_EQ(input.openControllerCount(), before + 1);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_EQ(frame().keys, "DE");
    EXPECT_EQ(frame().keys, "") << "a held button acts once";
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_EQ(frame().keys, "E");

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(input.openControllerCount(), before) << "closed when unplugged";
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace zs
