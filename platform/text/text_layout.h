#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_metrics.h"

namespace zs {

// How a text is to be set in its box.
struct TextLayoutSettings {
    bool operator==(const TextLayoutSettings&) const = default;

    float fontPx = 28;   // the size to draw at, in pixels
    float boxWidth = 0;  // the box, in the same pixels
    float boxHeight = 0;
    bool wrap = false;     // break lines at spaces to the box's width
    bool bestFit = false;  // shrink until the text fits the box
    float minFontPx = 10;  // ... but not below this size
    float stepPx = 1;      // ... in steps of this much
};

// A text set into lines, at the size it is drawn.
struct TextLayout {
    std::vector<std::string> lines;
    float fontPx = 0;
    float width = 0;   // the widest line
    float height = 0;  // every line's height
    // The lines are within the box's width and height.
    bool fits = true;
    // A word longer than the box's width was broken inside.
    bool brokeWords = false;

    // The lines as one string with "\n" between them.
    std::string joined() const;
};

// Sets text into lines: always at "\n" (a "\r" before it is dropped) and,
// with `wrap`, wherever the next word would run past the box's width, the
// spaces at the break dropped; a word wider than the box alone is broken
// between characters. With `bestFit` the size shrinks a step at a time from
// fontPx until the lines fit the box without breaking a word, then, failing
// that, with broken words; when even minFontPx does not fit, the layout at
// minFontPx comes back with fits false.
TextLayout layoutText(std::string_view text, const TextLayoutSettings& settings,
                      const TextMetrics& metrics = TextMetrics::current());

}  // namespace zs
