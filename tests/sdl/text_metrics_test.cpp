// The game font's model against the font itself: the table the model reads is
// what the font measures, and the model's line widths and heights agree with
// SDL_ttf's at the sizes the game draws. With ZOOSWAP_WRITE_FONT_TABLE set to a
// file, the table test writes a fresh table there instead of comparing.

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_text_metrics.h"
#include "platform/text/game_font_table.h"
#include "platform/text/text_metrics.h"

namespace zs {
namespace {

constexpr int kTableSize = 1000;         // pixels per em when measuring: thousandths of an em
// In thousandths of an em, like everything measured at kTableSize. The largest adjustment left
// out, 19, shifts a letter by about 1.4 px at 72 px, the largest size the second test draws.
constexpr int kSmallestPairAdjust = 20;  // smaller pair adjustments are left out

// Each test gets the font opened afresh at kTableSize, so the whole pixels SDL_ttf reports can go
// into the table as they are. The second test measures through SdlTextMetrics instead and relies
// on this fixture mainly for the check of the font family.
class GameFontTest : public ::testing::Test {
protected:
    // A failed assertion or a skip here keeps the test body from running, so a table is never
    // compared with, or written from, a font of another family.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font_ = TTF_OpenFont(ZOOSWAP_FONT_FILE, kTableSize);
        ASSERT_NE(font_, nullptr) << TTF_GetError();
        const char* family = TTF_FontFaceFamilyName(font_);
        if (!family || std::string(family) != "Comfortaa")
            GTEST_SKIP() << "the build's font is not Comfortaa: the model does not describe it";
    }
    // Runs even when SetUp stopped early, so font_ may still be null. The font has to be closed
    // before TTF_Quit shuts the library down.
    void TearDown() override {
        if (font_) TTF_CloseFont(font_);
        TTF_Quit();
    }

    static int width(TTF_Font* f, const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    }
    static std::string utf8(char32_t c) {
        std::string s;
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6)), s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xE0 | (c >> 12)), s += char(0x80 | ((c >> 6) & 0x3F)),
                s += char(0x80 | (c & 0x3F));
        }
        return s;
    }

    TTF_Font* font_ = nullptr;
};

// The code points the table covers: ASCII, Latin-1 and common typography.
std::vector<char32_t> coveredCodePoints() {
    // The order matters as well as the set: the table test compares glyphs index by index, so a
    // code point added or moved here calls for a rewritten table. The gap from 0x7F to 0x9F holds
    // control characters, which have nothing to draw.
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c <= 0x7E; ++c) out.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) out.push_back(c);
    for (char32_t c : {0x152, 0x153, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                       0x20AC, 0x2122})
        out.push_back(c);
    return out;
}

TEST_F(GameFontTest, TheModelsTableIsWhatTheFontMeasures) {
    std::vector<gamefont::Glyph> glyphs;
    for (char32_t c : coveredCodePoints()) {
        // A code point the font lacks gets no entry; otherwise the missing glyph's measurements
        // would be stored as its own.
        if (!TTF_GlyphIsProvided32(font_, c)) continue;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        TTF_GlyphMetrics32(font_, c, &minX, &maxX, &minY, &maxY, &advance);
        // Overhang is ink outside the span from the pen position to the advance. With minX -12,
        // maxX 530 and advance 510 the entry gets 12 on the left and 20 on the right; ink that
        // stays inside gives 0 for both.
        glyphs.push_back({c, int16_t(advance), int16_t(std::max(0, -minX)),
                          int16_t(std::max(0, maxX - advance))});
    }
    // The code point must be among the glyphs gathered above; the pair loops ask only for
    // printable ASCII.
    auto find = [&](char32_t c) {
        return *std::find_if(glyphs.begin(), glyphs.end(),
                             [&](const gamefont::Glyph& g) { return g.codePoint == c; });
    };
    std::vector<gamefont::Pair> pairs;
    // Only ASCII pairs are measured, so accented letters and typographic marks get no pair
    // adjustment in the table.
    for (char l = 0x20; l <= 0x7E; ++l) {
        for (char r = 0x20; r <= 0x7E; ++r) {
            gamefont::Glyph a = find(char32_t(l)), b = find(char32_t(r));
            // What remains of the pair's width once both advances and the overhangs at its outer
            // ends are taken off is the kerning. A width of 1190 with advances 600 and 640 and a
            // right overhang of 10 leaves -60, which is kept; a result of -15 would be dropped.
            int adjust = width(font_, std::string{l, r}) - a.advance - b.advance - a.leftOverhang -
                         b.rightOverhang;
            if (std::abs(adjust) >= kSmallestPairAdjust) pairs.push_back({l, r, int16_t(adjust)});
        }
    }
    int missing = 0, minY = 0, maxY = 0, unused = 0;
    // U+E000 opens Unicode's private use area, so the advance kept here is the one for a missing
    // glyph.
    TTF_GlyphMetrics32(font_, 0xE000, &unused, &unused, &minY, &maxY, &missing);
    // The smallest line height per pixel that every size rounds up from.
    double lineHeight = 0;
    for (int size = 1; size <= 300; ++size) {
        TTF_Font* f = TTF_OpenFont(ZOOSWAP_FONT_FILE, size);
        ASSERT_NE(f, nullptr);
        // A factor k that rounds up to the line skip must exceed (skip - 1) / size: a skip of 12
        // at 10 px needs k above 1.1. The largest such bound over all sizes is the one that
        // counts.
        lineHeight = std::max(lineHeight, (TTF_FontLineSkip(f) - 1.0) / size);
        TTF_CloseFont(f);
    }
    // Rounded up, since rounding down would fall below the bound, and to six decimals because the
    // table is written with six: 1.1140845 becomes 1.114085.
    lineHeight = std::ceil(lineHeight * 1e6) / 1e6;

    if (const char* file = std::getenv("ZOOSWAP_WRITE_FONT_TABLE")) {
        std::ofstream out(file);
        out << "// The game font's measurements, written by tests/sdl/text_metrics_test.cpp.\n"
               "// clang-format off\n"
               "#include \"platform/text/game_font_table.h\"\n\n"
               "namespace zs::gamefont {\nnamespace {\n\nconst Glyph glyphs[] = {\n";
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const gamefont::Glyph& g = glyphs[i];
            char entry[64];
            std::snprintf(entry, sizeof entry, "{0x%04X, %d, %d, %d},", unsigned(g.codePoint),
                          g.advance, g.leftOverhang, g.rightOverhang);
            out << (i % 4 == 0 ? "    " : " ") << entry << (i % 4 == 3 ? "\n" : "");
        }
        out << "\n};\n\nconst Pair pairs[] = {\n";
        for (size_t i = 0; i < pairs.size(); ++i) {
            const gamefont::Pair& p = pairs[i];
            // A quote or backslash needs a backslash before it to be a valid character literal in
            // the generated source.
            auto quoted = [](char c) {
                return c == '\'' || c == '\\' ? std::string("'\\") + c + "'"
                                              : std::string("'") + c + "'";
            };
            out << (i % 5 == 0 ? "    " : " ") << "{" << quoted(p.left) << ", " << quoted(p.right)
                << ", " << p.adjust << "}," << (i % 5 == 4 ? "\n" : "");
        }
        char height[32];
        std::snprintf(height, sizeof height, "%.6f", lineHeight);
        out << "\n};\n\n}  // namespace\n\n"
               "const std::span<const Glyph> kGlyphs = glyphs;\n"
               "const std::span<const Pair> kPairs = pairs;\n"
               "const int16_t kMissingAdvance = "
            << missing << ";\nconst double kLineHeight = " << height
            << ";\n\n}  // namespace zs::gamefont\n";
        // Leaves the test as skipped, so a run that only wrote the table doesn't count as a passed
        // comparison.
        GTEST_SKIP() << "wrote " << file;
    }

    const char* rewrite =
        "; rewrite it: ZOOSWAP_WRITE_FONT_TABLE=platform/text/game_font_table.cpp "
        "build/test/tests/sdl_tests --gtest_filter=GameFontTest.*";
    // The sizes must match before the loop, which uses one index for both tables.
    ASSERT_EQ(gamefont::kGlyphs.size(), glyphs.size()) << "glyphs" << rewrite;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const gamefont::Glyph &want = glyphs[i], &have = gamefont::kGlyphs[i];
        ASSERT_TRUE(have.codePoint == want.codePoint && have.advance == want.advance &&
                    have.leftOverhang == want.leftOverhang &&
                    have.rightOverhang == want.rightOverhang)
            << "glyph U+" << std::hex << unsigned(want.codePoint) << rewrite;
    }
    ASSERT_EQ(gamefont::kPairs.size(), pairs.size()) << "pairs" << rewrite;
    // Pairs are ordered by left character, then right, as the loops above produced them.
    for (size_t i = 0; i < pairs.size(); ++i) {
        const gamefont::Pair &want = pairs[i], &have = gamefont::kPairs[i];
        ASSERT_TRUE(have.left == want.left && have.right == want.right &&
                    have.adjust == want.adjust)
            << "pair " << want.left << want.right << rewrite;
    }
    EXPECT_EQ(gamefont::kMissingAdvance, missing) << rewrite;
    EXPECT_DOUBLE_EQ(gamefont::kLineHeight, lineHeight) << rewrite;
}

TEST_F(GameFontTest, TheModelAgreesWithTheFontAtTheSizesTheGameDraws) {
    const std::vector<std::string> sentences = {
        "Match three animals in a row to free them from their cages!",
        "Level complete",
        "You have 5 moves left. Swap the panda with the koala to make a line.",
        "WAVE AWAY: Try Again, Yay!",
        "The quick brown fox jumps over the lazy dog 0123456789",
        "Tap and hold a booster to see what it does before you use it.",
        "\"Quotes\", (brackets) & symbols: 100% #1 @home",
        "Zoë’s café — naïve “résumé”… 12 €",
        "Score: 1,234,567",
        "OK",
    };
    SdlTextMetrics sdl;
    const GameFontModel& model = GameFontModel::shared();
    double worst = 0, sum = 0;
    int count = 0;
    for (int size = 10; size <= 72; size += 2) {
        for (const std::string& s : sentences) {
            float want = sdl.lineWidth(s, float(size)), have = model.lineWidth(s, float(size));
            // Also guards the division below.
            ASSERT_GT(want, 0) << s;
            // Relative error feeds only the printed summary. The check itself allows 3% of the
            // font's width or 2 px, whichever is larger: 12 px on a 400 px line, but 2 px on a 20
            // px one.
            double error = (have - want) / want;
            worst = std::max(worst, std::fabs(error));
            sum += std::fabs(error), ++count;
            // Short texts at small sizes: a pixel of rounding is more than a few percent.
            EXPECT_LE(std::fabs(have - want), std::max(0.03 * want, 2.0))
                << '"' << s << "\" at " << size << " px: font " << want << ", model " << have;
        }
        // Line heights get no tolerance: they are whole pixels, and one pixel off would add up
        // over several lines.
        EXPECT_EQ(model.lineHeight(float(size)), sdl.lineHeight(float(size))) << size << " px";
    }
    std::printf("game font model: mean error %.2f%%, worst %.2f%%\n", 100 * sum / count,
                100 * worst);
}

}  // namespace
}  // namespace zs
