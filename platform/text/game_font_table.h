#pragma once

#include <cstdint>
#include <span>

namespace zs::gamefont {

// The game font's measurements in thousandths of an em, from the font at
// 1000 pixels. Rewritten by tests/sdl/text_metrics_test.cpp
// (ZOOSWAP_WRITE_FONT_TABLE=platform/text/game_font_table.cpp).
struct Glyph {
    char32_t codePoint;
    int16_t advance;
    // How far the ink reaches past the pen's start and past the advance: a
    // line is that much wider when the glyph starts or ends it.
    int16_t leftOverhang, rightOverhang;
};
// Added to the advance of `left` when `right` follows (printable ASCII only).
struct Pair {
    char left, right;
    int16_t adjust;
};

extern const std::span<const Glyph> kGlyphs;  // by code point
extern const std::span<const Pair> kPairs;    // by left, then right
// Code points the font lacks are drawn as its missing-glyph box.
extern const int16_t kMissingAdvance;
// A line's height in ems; the font rounds it up to whole pixels.
extern const double kLineHeight;

}  // namespace zs::gamefont
