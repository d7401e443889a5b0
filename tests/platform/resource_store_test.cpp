/*
 * Checks how the resource store turns asset names into text, tables and sprite records from files
 * below a root folder. Each fixture test gets a temporary folder and fills it with put(), then
 * points a store at it and compares both the result and the number of log lines. Taking the
 * captured lines also empties the capture, so a count covers only what was logged since the last
 * take. Sprite records are cached, while overrides take the place of text on disk until they are
 * cleared.
 */
#include "platform/resources/resource_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zs-assets-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        // Both log switches are shared by the process, so TearDown() sets them back for the tests
        // that follow.
        Log::setEcho(false);
        Log::setCapture(true);
    }
    void TearDown() override {
        Log::setCapture(false);
        Log::setEcho(true);
        fs::remove_all(root);
    }
    // Creates missing folders on the way. The stream is a temporary that closes at the end of its
    // statement, so the file is complete when put() returns.
    void put(const std::string& rel, const std::string& bytes) {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Smallest PNG header: signature, IHDR length and tag, width, height.
    static std::string pngHeader(uint32_t w, uint32_t h) {
        std::string s = "\x89PNG\r\n\x1a\n";
        // The length is given because the text begins with zero bytes; as a plain C string it
        // would come out empty.
        s += std::string("\0\0\0\x0dIHDR", 8);
        // Writes each number with its highest byte first, as PNG requires: 300 becomes 00 00 01
        // 2c.
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8)
                s += static_cast<char>((v >> shift) & 0xff);
        s += std::string("\x08\x06\0\0\0", 5);
        return s;
    }
    fs::path root;
};

TEST_F(ResourceStoreTest, RefusesUnsafePaths) {
    put("Maps/1.txt", "ok");
    // A real file just outside the store's root. Without the path check "../secret" would miss it
    // only for want of an extension, and ".txt" is one the store tries.
    put("secret.txt", "outside");
    ResourceStore store(root / "Maps");
    // The length of 6 keeps the zero byte inside that name; without it the string would end after
    // "1" and be a valid path.
    const std::vector<std::string> refused = {
        "",          "/etc/passwd",   "../secret", "a/../../secret",
        "..",        "Maps/..hidden", "Maps\\1",   "Maps/1 ",
        "Maps/1;rm", "Maps/~1",       "Maps/1\n",  std::string("1\0.txt", 6),
        "Maps/é",
    };
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ResourceStore::isSafePath(path));
        EXPECT_FALSE(store.loadText(path).has_value());
        EXPECT_EQ(store.loadSprite(path), nullptr);
        auto lines = Log::takeCaptured();
        // One line comes from loadText() and one from loadSprite(); isSafePath() itself logs
        // nothing.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("refused"), std::string::npos);
    }
    for (const char* path : {"1", "Maps-2/a_b.c", "ExcelAsset/CheckpointsConditionsExcelData"})
        EXPECT_TRUE(ResourceStore::isSafePath(path)) << path;
    EXPECT_EQ(store.loadText("1"), "ok");
}

TEST_F(ResourceStoreTest, TextTriesExtensionsInOrder) {
    put("Maps/7", "bare");
    put("Maps/7.txt", "txt");
    put("Maps/8.json", "{}");
    put("Maps/8.csv", "a,b");
    put("ExcelAsset/Table.csv", "1,2,3");
    fs::create_directories(root / "Maps/dir.txt");
    ResourceStore store(root);
    // The exact name wins over the name with ".txt" added, and in the next line ".json" wins over
    // ".csv".
    EXPECT_EQ(store.loadText("Maps/7"), "bare");
    EXPECT_EQ(store.loadText("Maps/8"), "{}");
    EXPECT_EQ(store.loadText("Maps/7.txt"), "txt");
    EXPECT_EQ(store.loadTable("ExcelAsset/Table"), "1,2,3");
    EXPECT_TRUE(Log::takeCaptured().empty());
}

TEST_F(ResourceStoreTest, MissingAssetLogsOneLine) {
    fs::create_directories(root / "Maps/dir");
    ResourceStore store(root);
    // The second path is an existing folder, which must count as missing just like a file that is
    // not there.
    for (const char* path : {"Maps/99", "Maps/dir", "Nothing/here"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(store.loadText(path).has_value());
        auto lines = Log::takeCaptured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos);
    }
    EXPECT_EQ(store.loadSprite("Jewels/none"), nullptr);
    EXPECT_EQ(Log::takeCaptured().size(), 1u);
}

TEST_F(ResourceStoreTest, OverrideReplacesTextForTheRun) {
    put("Maps/3.txt", "from disk");
    ResourceStore store(root);
    store.setOverride("Maps/3", "scenario map");
    // Set with an extension but found below without one, so the extension does not have to match.
    store.setOverride("Maps/404.txt", "only in memory");
    EXPECT_EQ(store.loadText("Maps/3"), "scenario map");
    EXPECT_EQ(store.loadText("Maps/404"), "only in memory");
    store.setOverride("../x", "never");
    EXPECT_FALSE(store.loadText("../x").has_value());  // overrides are no way around the check
    store.clearOverrides();
    EXPECT_EQ(store.loadText("Maps/3"), "from disk");
}

TEST_F(ResourceStoreTest, SpriteSizeFromSvg) {
    struct Case {
        const char* label;
        std::string svg;
        float w, h;
    };
    // An inch is 96 pixels, so 0.5in gives 48. Percentages say nothing about pixels, so the
    // viewBox is used. With only a width of 100 and a viewBox of 50 by 25 the height is 100 * 25 /
    // 50 = 50. The prolog case puts stroke-width first, which must not be taken for width.
    const std::vector<Case> cases = {
        {"plain numbers", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48"/>)", 64,
         48},
        {"px and single quotes", "<svg width='120px' height = '30.5px'></svg>", 120, 30.5f},
        {"prolog, comment, newlines",
         "<?xml version=\"1.0\"?>\n<!-- a -->\n<svg\n  stroke-width=\"9\"\n  height=\"10\"\n  "
         "width=\"20\"\n>",
         20, 10},
        {"inches", R"(<svg width="1in" height="0.5in">)", 96, 48},
        {"viewBox only", R"(<svg viewBox="0 0 256 128">)", 256, 128},
        {"percent falls back to viewBox", R"(<svg width="100%" height="100%" viewBox="0,0,50,40">)",
         50, 40},
        {"width with viewBox aspect", R"(<svg width="100" viewBox="0 0 50 25">)", 100, 50},
        {"longer tag names are skipped",
         R"(<svgx width="1" height="1"/><svg width="7" height="8">)", 7, 8},
    };
    ResourceStore store(root);
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new name, since the store caches sprites by path and would return the
        // earlier picture.
        std::string name = "Jewels/s" + std::to_string(i++);
        put(name + ".svg", c.svg);
        SpriteRef s = store.loadSprite(name);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->widthPx, c.w);
        EXPECT_FLOAT_EQ(s->heightPx, c.h);
    }
    EXPECT_TRUE(Log::takeCaptured().empty());
}

TEST_F(ResourceStoreTest, SpriteFromPngAndItsRecord) {
    // A width of 300 does not fit in one byte, so reading the bytes in the wrong order would show.
    put("Items/chuiziS.png", pngHeader(300, 2));
    put("Jewels/3.svg", R"(<svg width="10" height="10"/>)");
    put("Jewels/3.png", pngHeader(1, 1));  // the SVG is preferred
    ResourceStore store(root);

    SpriteRef png = store.loadSprite("Items/chuiziS");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->widthPx, 300);
    EXPECT_EQ(png->heightPx, 2);
    EXPECT_EQ(png->name, "chuiziS");
    EXPECT_EQ(png->path, "Items/chuiziS");
    EXPECT_EQ(fs::path(png->file), root / "Items/chuiziS.png");

    SpriteRef svg = store.loadSprite("Jewels/3");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->name, "3");
    EXPECT_EQ(svg->widthPx, 10);
    EXPECT_EQ(fs::path(svg->file).extension(), ".svg");

    // An explicit extension picks the PNG although the SVG of the same name is already cached, so
    // the two records must be kept apart even though both have the path "Jewels/3".
    SpriteRef explicitPng = store.loadSprite("Jewels/3.png");
    ASSERT_NE(explicitPng, nullptr);
    EXPECT_EQ(explicitPng->widthPx, 1);
    EXPECT_EQ(explicitPng->path, "Jewels/3");

    // Cached: the same record, even after the file is gone.
    fs::remove(root / "Items/chuiziS.png");
    EXPECT_EQ(store.loadSprite("Items/chuiziS"), png);
    // Setting the root drops the cache even when the folder is the same, so the deleted file is
    // now noticed.
    store.setRoot(root);
    EXPECT_EQ(store.loadSprite("Items/chuiziS"), nullptr);
}

TEST_F(ResourceStoreTest, BrokenPicturesYieldNothing) {
    std::string wide = pngHeader(5, 5);
    // Offset 16 follows the 8 signature bytes and the 8 bytes of length and tag, so it is the
    // highest byte of the width, which becomes 2^31 + 5.
    wide[16] = '\x80';  // width beyond 2^31
    // Cutting at 20 bytes leaves the width but no height.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"a.png", "GIF89a......................"},
        {"b.png", pngHeader(5, 5).substr(0, 20)},
        {"c.png", pngHeader(0, 5)},
        {"d.png", wide},
        {"e.svg", "<html><body/></html>"},
        {"f.svg", "<svg width=\"5"},
        {"g.svg", ""},
    };
    ResourceStore store(root);
    for (const auto& [file, bytes] : broken) {
        SCOPED_TRACE(file);
        put("Bad/" + file, bytes);
        // The first letter of the file name is the asset name without its extension, so the store
        // finds the broken file by its usual search.
        EXPECT_EQ(store.loadSprite("Bad/" + file.substr(0, 1)), nullptr);
        EXPECT_EQ(Log::takeCaptured().size(), 1u);
    }
    // An SVG without any size is still drawable, at a default size.
    put("Bad/nosize.svg", "<svg><rect/></svg>");
    SpriteRef s = store.loadSprite("Bad/nosize");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->widthPx, 100);
    // The default size is still worth one log line, unlike a picture that states its size.
    EXPECT_EQ(Log::takeCaptured().size(), 1u);
}

TEST(ResourceStoreDefaults, RootIsTheSourceAssets) {
    // Runs without the fixture because it needs the built-in root. The shared store must not have
    // been given another root earlier in the process.
    EXPECT_EQ(ResourceStore().root(), fs::path(ZOOSWAP_DEFAULT_ASSETS));
    EXPECT_EQ(ResourceStore::shared().root(), fs::path(ZOOSWAP_DEFAULT_ASSETS));
}

}  // namespace
}  // namespace zs
