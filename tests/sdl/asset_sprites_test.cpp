// The game's sprites: every .svg and .png under assets/ loads through SDL_image at its
// native size and draws something, every SVG keeps to what SDL_image's nanosvg draws,
// the sprite tables the game indexes are complete, and assets/README.md names only
// sprites that exist.

#include <gtest/gtest.h>

#include "session/stored_names.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the picture files both as rendered surfaces and as text. One walk over the asset tree
// supplies the files, load renders each from memory into an RGBA surface, and opaquePixels decides
// whether something visible was drawn. The SVG rules are checked with regular expressions on the
// source, and svgSize supplies the size that the rendered result is compared with. The last tests
// go the other way, starting from names and looking for the files. The fixture needs only SDL's
// core and SDL_image, with no window.
const fs::path kSpriteAssets = fs::path(ZOOSWAP_TEST_DIR) / ".." / "assets";

std::vector<fs::path> pictures() {
    std::vector<fs::path> out;
    // A missing folder gives an empty list, which the tests must reject themselves, since a loop
    // over nothing would pass.
    if (!fs::is_directory(kSpriteAssets)) return out;
    for (const auto& e : fs::recursive_directory_iterator(kSpriteAssets)) {
        auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".svg" || ext == ".png")) out.push_back(e.path());
    }
    // Directory iteration has no defined order; sorting keeps failure reports in a stable
    // sequence.
    std::sort(out.begin(), out.end());
    return out;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives the name without extension and with forward slashes on every platform, such as
// Sprites/Jewels/1, for use in failure traces.
std::string resourcePath(const fs::path& file) {
    return fs::relative(file, kSpriteAssets).replace_extension().generic_string();
}

// Lets unique_ptr release surfaces through SDL, so the early continue statements in the tests leak
// nothing.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads through SDL_image: native size when w and h are 0, else the sized SVG loader.
Surface load(const fs::path& file, int w = 0, int h = 0) {
    // The stream made from this string reads its memory without copying it, so the string has to
    // outlive the stream.
    std::string data = readText(file);
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = nullptr;
    if (w > 0 || h > 0) {
        // The sized loader leaves the stream open, so it is closed by hand here. In the other
        // branch the argument 1 makes IMG_Load_RW close it, and a second close would be an error.
        raw = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    } else {
        raw = IMG_Load_RW(rw, 1);
    }
    if (!raw) return nullptr;
    // RGBA32 means the bytes R, G, B, A in memory on either byte order, which opaquePixels depends
    // on. The raw surface is freed whether or not the conversion worked, and a failed conversion
    // is returned as null.
    Surface rgba(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(raw);
    return rgba;
}

// Expects a surface from load, with four bytes per pixel and alpha last. Alpha of 16 or less
// counts as empty, so a faint haze alone doesn't pass for a drawing.
long opaquePixels(SDL_Surface* s) {
    long n = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which is in bytes and may be larger than 4 * w.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[4 * x + 3] > 16) ++n;
    }
    SDL_UnlockSurface(s);
    return n;
}

// The width and height attributes of the root element, in pixels; false when absent.
bool svgSize(const std::string& text, int& w, int& h) {
    static const std::regex root(R"(<svg\b[^>]*>)");
    // The leading whitespace keeps stroke-width from matching. Only whole numbers pass, bare or
    // with px, so "100" and "100px" are accepted but "100%" and "12.5" are not.
    static const std::regex width(R"(\swidth="(\d+)(px)?")");
    static const std::regex height(R"(\sheight="(\d+)(px)?")");
    std::smatch m, mw, mh;
    if (!std::regex_search(text, m, root)) return false;
    // Searching only the root tag keeps a child's width from being taken. The tag needs a named
    // string because the match results point into it.
    std::string tag = m.str();
    if (!std::regex_search(tag, mw, width) || !std::regex_search(tag, mh, height)) return false;
    w = std::stoi(mw[1]);
    h = std::stoi(mh[1]);
    // Zero is refused as well, which the sized test relies on when it divides by w.
    return w > 0 && h > 0;
}

class AssetSprites : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // No subsystem is started, since loading and converting surfaces happens in plain memory.
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        SDL_Quit();
    }
};

TEST_F(AssetSprites, EveryPictureLoadsAtItsNativeSizeAndDrawsSomething) {
    auto files = pictures();
    // Without this, an empty or wrong asset path would let the loop pass with nothing checked.
    ASSERT_FALSE(files.empty()) << "no sprites under " << kSpriteAssets;
    for (const auto& f : files) {
        SCOPED_TRACE(resourcePath(f));
        Surface s = load(f);
        if (!s) {
            // Records the failure and moves on, so one run lists every broken picture.
            ADD_FAILURE() << "does not load: " << IMG_GetError();
            continue;
        }
        if (f.extension() == ".svg") {
            int w = 0, h = 0;
            if (!svgSize(readText(f), w, h)) {
                ADD_FAILURE() << "no width and height in pixels";
                continue;
            }
            // Only SVGs state a size in text to compare with.
            EXPECT_EQ(s->w, w);
            EXPECT_EQ(s->h, h);
        }
        EXPECT_GT(opaquePixels(s.get()), 0) << "the picture is empty";
    }
}

TEST_F(AssetSprites, EverySvgAlsoDrawsThroughTheSizedLoaderAtPhoneSize) {
    for (const auto& f : pictures()) {
        if (f.extension() != ".svg") continue;
        SCOPED_TRACE(resourcePath(f));
        int w = 0, h = 0;
        if (!svgSize(readText(f), w, h)) {
            ADD_FAILURE() << "no width and height in pixels";
            continue;
        }
        // the size a 100 px piece has on a phone: 56 px. Asked for a width only, the loader
        // keeps the aspect ratio; its float scale may round either way.
        int sw = std::max(1, w * 56 / 100);
        Surface s = load(f, sw, 0);
        if (!s) {
            ADD_FAILURE() << "does not load: " << IMG_GetError();
            continue;
        }
        EXPECT_NEAR(s->w, sw, 1);
        // A 100 by 120 picture asked for at width 56 should be 67.2 high, so 67 and 68 both pass.
        EXPECT_NEAR(s->h, double(h) * sw / w, 1.0);
        EXPECT_GT(opaquePixels(s.get()), 0);
    }
}

TEST_F(AssetSprites, EverySvgUsesOnlyWhatNanosvgDraws) {
    // The character after the name makes the whole tag name count: "<use " matches, "<user>" does
    // not.
    static const std::regex forbidden(R"(<(text|filter|mask|clipPath|style|use|image)[\s>/])");
    static const std::regex classAttr(R"(\sclass=)");
    static const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
    static const std::regex element(R"(<\w+[^>]*>)");
    int svgs = 0;
    for (const auto& f : pictures()) {
        if (f.extension() != ".svg") continue;
        ++svgs;
        SCOPED_TRACE(resourcePath(f));
        std::string text = readText(f);
        int w = 0, h = 0;
        EXPECT_TRUE(svgSize(text, w, h)) << "no width and height in pixels";
        std::smatch m;
        EXPECT_FALSE(std::regex_search(text, m, forbidden)) << "uses " << m.str();
        EXPECT_FALSE(std::regex_search(text, classAttr)) << "uses CSS classes";
        // nanosvg draws a radial gradient in bounding-box units as a flat colour, and
        // ignores a gradient defined after the shape that uses it
        size_t defsEnd = text.find("</defs>");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), gradient);
             it != std::sregex_iterator(); ++it) {
            EXPECT_NE(it->str().find("gradientUnits=\"userSpaceOnUse\""), std::string::npos)
                << it->str();
            // The position is where the gradient's opening tag begins, and it has to come before
            // the first closing defs tag.
            EXPECT_LT(static_cast<size_t>(it->position()), defsEnd) << it->str();
        }
        // nanosvg ignores fill-opacity and stroke-opacity on a gradient paint
        for (auto it = std::sregex_iterator(text.begin(), text.end(), element);
             it != std::sregex_iterator(); ++it) {
            std::string tag = it->str();
            // Both attributes must stand in the same tag to fail, as in fill="url(#g)" with
            // fill-opacity="0.5". The leading space ties each match to the start of an attribute
            // name.
            for (std::string paint : {"fill", "stroke"})
                EXPECT_FALSE(tag.find(" " + paint + "=\"url(") != std::string::npos &&
                             tag.find(" " + paint + "-opacity=") != std::string::npos)
                    << tag.substr(0, 120);
        }
    }
    EXPECT_GT(svgs, 0);
}

TEST_F(AssetSprites, TheSpriteTablesTheGameIndexesAreComplete) {
    std::vector<std::string> needed;
    for (int i = 1; i <= 7; ++i) needed.push_back("Sprites/Jewels/" + std::to_string(i));
    for (const char* n : {"goal_layered", "goal_frozen", "magic", "star", "star_flying"})
        needed.push_back(std::string("Sprites/Jewels/") + n);
    for (int i = 0; i <= 9; ++i) needed.push_back("Sprites/Cells/" + std::to_string(i));
    for (const char* n :
         {zs::kHammerIcon, zs::kColumnBombIcon, zs::kRowLightningIcon, "4", zs::kHourglassIcon})
        needed.push_back(std::string("Items/") + n);
    for (int i = 0; i <= 3; ++i) needed.push_back("Sprites/Backgrounds/play_" + std::to_string(i));
    for (const char* n : {"music_on", "music_off", "sound_on", "sound_off"})
        needed.push_back(std::string("Sprites/UI/Buttons/") + n);
    // Only .svg files satisfy this list; a .png of the same name does not.
    for (const auto& path : needed) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(fs::is_regular_file(kSpriteAssets / (path + ".svg")));
    }
    // the animal of a frozen piece is read back from its sprite's name: type = name - 1
    for (int t = 0; t < 7; ++t) {
        // Types count from 0 and file names from 1, so type 0 is 1.svg and type 6 is 7.svg.
        // Renaming these files would break that mapping.
        fs::path f = kSpriteAssets / "Sprites/Jewels" / (std::to_string(t + 1) + ".svg");
        EXPECT_EQ(std::stoi(f.stem().string()) - 1, t);
    }
}

TEST_F(AssetSprites, TheReadmeNamesOnlySpritesThatExist) {
    fs::path readme = kSpriteAssets / "README.md";
    ASSERT_TRUE(fs::is_regular_file(readme));
    std::string text = readText(readme);
    // Matches paths written between backticks, and group 1 is the path without them. The character
    // set has no dot, so a name written with its extension is not picked up.
    static const std::regex named(R"(`((Sprites|Items)/[A-Za-z0-9_/]+)`)");
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), named);
         it != std::sregex_iterator(); ++it) {
        std::string path = (*it)[1];
        // A path mentioned several times is checked once, and the set also provides the count
        // tested at the end.
        if (!seen.insert(path).second) continue;
        SCOPED_TRACE(path);
        EXPECT_TRUE(fs::exists(kSpriteAssets / (path + ".svg")) ||
                    fs::exists(kSpriteAssets / (path + ".png")) ||
                    fs::exists(kSpriteAssets / (path + ".json")));
    }
    // Guards against the pattern quietly matching little or nothing, for example after the
    // README's notation changes.
    EXPECT_GT(seen.size(), 100u);
}

}  // namespace
