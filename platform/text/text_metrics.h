#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace zs {

// How wide and tall text comes out in the game font. The drawing backend
// installs one that asks the font itself; without one (headless runs, tests)
// the game font's model answers, so layouts agree between the two.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width in pixels of one line of UTF-8 text (no line breaks) drawn at a
    // font size of sizePx pixels.
    virtual float lineWidth(std::string_view line, float sizePx) const = 0;
    // Distance from one line's top to the next one's at that size: n lines
    // are n of these tall.
    virtual float lineHeight(float sizePx) const = 0;

    // The metrics in use.
    static const TextMetrics& current();
    // Installs metrics for the whole engine; null goes back to the model.
    static void install(std::shared_ptr<const TextMetrics> metrics);
    // Changes with every install, so cached layouts know they are stale.
    static uint64_t generation();
};

// The game font (Comfortaa Bold) from a table of its advance widths, pair
// adjustments and line height, measured once from the font with the SDL
// backend's settings. Agrees with the font on ordinary sentences to within a
// few percent (tests/sdl/text_metrics_test.cpp checks it and rewrites the
// table).
class GameFontModel : public TextMetrics {
public:
    float lineWidth(std::string_view line, float sizePx) const override;
    float lineHeight(float sizePx) const override;

    static const GameFontModel& shared();
};

// The next code point of UTF-8 text at `i`, moving `i` past it; an ill-formed
// byte counts as one U+FFFD.
char32_t nextCodePoint(std::string_view text, size_t& i);

}  // namespace zs
