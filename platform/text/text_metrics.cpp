/*
 * Measures text widths and heights, either through metrics installed at run time or through a
 * model built on a table of glyph measurements. TextMetrics::current returns the installed object
 * if there is one and the shared GameFontModel otherwise. The model rounds the size to whole
 * pixels, decodes the line with nextCodePoint and looks up each code point in Tables, which is
 * filled once on first use and then just read.
 */
#include "platform/text/text_metrics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/text/game_font_table.h"

namespace zs {
namespace {

std::shared_ptr<const TextMetrics>& installed() {
    static std::shared_ptr<const TextMetrics> metrics;
    return metrics;
}

uint64_t& installs() {
    static uint64_t count = 0;
    return count;
}

// Printable ASCII gets direct lookups; everything else a binary search.
constexpr char32_t kFirstAscii = 0x20, kLastAscii = 0x7E;
constexpr size_t kAsciiCount = kLastAscii - kFirstAscii + 1;

// ascii holds null for characters the font lacks. pairs is a 95 by 95 grid with the left character
// picking the row: 'A' (33) then 'V' (54) is at 33 * 95 + 54 = 3189, and a pair that kPairs does
// not list stays 0.
struct Tables {
    std::array<const gamefont::Glyph*, kAsciiCount> ascii{};
    std::array<int16_t, kAsciiCount * kAsciiCount> pairs{};

    Tables() {
        for (const gamefont::Glyph& g : gamefont::kGlyphs)
            if (g.codePoint >= kFirstAscii && g.codePoint <= kLastAscii)
                ascii[g.codePoint - kFirstAscii] = &g;
        for (const gamefont::Pair& p : gamefont::kPairs) {
            auto l = static_cast<unsigned char>(p.left), r = static_cast<unsigned char>(p.right);
            if (l < kFirstAscii || l > kLastAscii || r < kFirstAscii || r > kLastAscii) continue;
            pairs[(l - kFirstAscii) * kAsciiCount + (r - kFirstAscii)] = p.adjust;
        }
    }

    const gamefont::Glyph* glyph(char32_t c) const {
        if (c >= kFirstAscii && c <= kLastAscii) return ascii[c - kFirstAscii];
        auto it = std::lower_bound(
            gamefont::kGlyphs.begin(), gamefont::kGlyphs.end(), c,
            [](const gamefont::Glyph& g, char32_t cp) { return g.codePoint < cp; });
        return it != gamefont::kGlyphs.end() && it->codePoint == c ? &*it : nullptr;
    }

    int pair(char32_t l, char32_t r) const {
        if (l < kFirstAscii || l > kLastAscii || r < kFirstAscii || r > kLastAscii) return 0;
        return pairs[(l - kFirstAscii) * kAsciiCount + (r - kFirstAscii)];
    }

    static const Tables& get() {
        static const Tables tables;
        return tables;
    }
};

// The font is drawn at whole pixel sizes.
int pixelSize(float sizePx) {
    if (!(sizePx > 0)) return 0;
    return std::max(1, int(std::lround(std::min(sizePx, 10000.0f))));
}

}  // namespace

// The reference is good until the next install, which may release the object behind it.
const TextMetrics& TextMetrics::current() {
    const auto& metrics = installed();
    return metrics ? *metrics : GameFontModel::shared();
}

void TextMetrics::install(std::shared_ptr<const TextMetrics> metrics) {
    installed() = std::move(metrics);
    ++installs();
}

uint64_t TextMetrics::generation() {
    return installs();
}

const GameFontModel& GameFontModel::shared() {
    static const GameFontModel model;
    return model;
}

float GameFontModel::lineWidth(std::string_view line, float sizePx) const {
    int size = pixelSize(sizePx);
    if (size == 0 || line.empty()) return 0;
    const Tables& tables = Tables::get();
    const double scale = size / 1000.0;
    // Hinting rounds each advance to whole pixels; pair adjustments are not.
    double width = 0;
    char32_t previous = 0;
    const gamefont::Glyph* last = nullptr;
    for (size_t i = 0; i < line.size();) {
        char32_t c = nextCodePoint(line, i);
        const gamefont::Glyph* g = tables.glyph(c);
        if (!last && g) width += g->leftOverhang * scale;
        // At 28 pixels an advance of 600 is 16.8 and counts as 17, while a pair adjustment of -20
        // adds -0.56 unrounded.
        width += std::round((g ? g->advance : gamefont::kMissingAdvance) * scale);
        if (previous) width += tables.pair(previous, c) * scale;
        previous = c;
        last = g;
    }
    if (last) width += last->rightOverhang * scale;
    return float(width);
}

float GameFontModel::lineHeight(float sizePx) const {
    int size = pixelSize(sizePx);
    // The small subtraction keeps a product that lands a hair above a whole number from gaining a
    // pixel.
    return size == 0 ? 0 : float(std::ceil(gamefont::kLineHeight * size - 1e-6));
}

char32_t nextCodePoint(std::string_view text, size_t& i) {
    const unsigned char b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    size_t length = b0 >= 0xC2 && b0 <= 0xDF   ? 2
                    : b0 >= 0xE0 && b0 <= 0xEF ? 3
                    : b0 >= 0xF0 && b0 <= 0xF4 ? 4
                                               : 0;
    // A byte that cannot lead a sequence, or a sequence cut off by the end of the text, uses up
    // one byte, so decoding resumes at the very next one.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return U'\uFFFD';
    }
    // Keeps the lead byte's payload bits. For C3 A9 that is 3, and the loop makes it 3 << 6 | 0x29
    // = 0xE9.
    char32_t c = b0 & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const unsigned char b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += length;
    return c;
}

}  // namespace zs
