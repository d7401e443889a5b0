/*
 * Sets text into lines for a box and, when asked, looks for a font size at which those lines fit.
 * layoutText picks the sizes to try, and layoutAt sets the whole text at one size: it cuts the
 * text at newlines, passes each piece to a LineBreaker and measures the result. The LineBreaker
 * appends to that same TextLayout and sets its brokeWords flag, which the size search reads to
 * prefer sizes that keep words whole.
 */
#include "platform/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace zs {
namespace {

// Measuring rounds to whole pixels; a hair over the box still fits.
constexpr float kSlack = 0.01f;
// A size search never takes more steps than this, whatever the settings.
constexpr int kMostSteps = 200;

class LineBreaker {
public:
    LineBreaker(const TextMetrics& metrics, float fontPx, float maxWidth, bool wrap,
                TextLayout& out)
        : metrics_(metrics), fontPx_(fontPx), maxWidth_(maxWidth), wrap_(wrap), out_(out) {}

    void paragraph(std::string_view text) {
        if (!wrap_) {
            out_.lines.emplace_back(text);
            return;
        }
        std::string line;
        bool atStart = true;  // spaces before the paragraph's first word stay
        size_t i = 0;
        while (i < text.size()) {
            size_t wordStart = text.find_first_not_of(' ', i);
            if (wordStart == std::string_view::npos) break;  // spaces at the end go
            size_t wordEnd = std::min(text.find(' ', wordStart), text.size());
            std::string_view spaces = text.substr(i, wordStart - i);
            std::string_view word = text.substr(wordStart, wordEnd - wordStart);
            i = wordEnd;

            bool placed = false;
            // atStart lets leading spaces join the first word's candidate. If that is too wide
            // while line is still empty, no line is pushed and the word is tried again below
            // without its spaces.
            if (!line.empty() || atStart) {
                std::string candidate = line;
                candidate += spaces;
                candidate += word;
                if (fitsWidth(candidate)) {
                    line = std::move(candidate);
                    placed = true;
                } else if (!line.empty()) {
                    out_.lines.push_back(std::move(line));
                    line.clear();
                }
            }
            atStart = false;
            if (placed) continue;
            // The word starts a line of its own, broken while it is wider than the box.
            while (!fitsWidth(word)) {
                size_t cut = longestFittingPrefix(word);
                if (cut == word.size()) break;  // one character wider than the box
                out_.lines.emplace_back(word.substr(0, cut));
                word.remove_prefix(cut);
                out_.brokeWords = true;
            }
            line.assign(word);
        }
        // An empty paragraph gets here with line still empty and adds an empty line, so a blank
        // line keeps its height.
        out_.lines.push_back(std::move(line));
    }

private:
    bool fitsWidth(std::string_view s) const {
        return metrics_.lineWidth(s, fontPx_) <= maxWidth_ + kSlack;
    }

    // The most bytes of `word`, ending on a character boundary, that fit the
    // width: at least one character, so breaking always moves on.
    size_t longestFittingPrefix(std::string_view word) const {
        std::vector<size_t> ends;
        for (size_t i = 0; i < word.size();) {
            nextCodePoint(word, i);
            ends.push_back(i);
        }
        // word must not be empty, or size() - 1 would wrap around. The search takes it that a
        // longer prefix is not narrower.
        size_t lo = 0, hi = ends.size() - 1;  // ends[lo] fits or is the first character
        while (lo < hi) {
            // Rounds up so that lo = mid makes progress: with lo 2 and hi 3, rounding down would
            // give 2 again for ever.
            size_t mid = (lo + hi + 1) / 2;
            if (fitsWidth(word.substr(0, ends[mid])))
                lo = mid;
            else
                hi = mid - 1;
        }
        return ends[lo];
    }

    const TextMetrics& metrics_;
    float fontPx_, maxWidth_;
    bool wrap_;
    TextLayout& out_;
};

TextLayout layoutAt(std::string_view text, const TextLayoutSettings& settings, float fontPx,
                    const TextMetrics& metrics) {
    TextLayout out;
    out.fontPx = fontPx;
    if (!text.empty()) {
        float maxWidth = settings.wrap ? settings.boxWidth : std::numeric_limits<float>::infinity();
        LineBreaker breaker(metrics, fontPx, maxWidth, settings.wrap, out);
        size_t start = 0;
        // Text that ends in a newline goes round once more with an empty paragraph, so "a" and a
        // newline give two lines.
        while (true) {
            size_t end = text.find('\n', start);
            std::string_view paragraph = text.substr(
                start, end == std::string_view::npos ? text.size() - start : end - start);
            if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
            breaker.paragraph(paragraph);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    for (const std::string& line : out.lines)
        out.width = std::max(out.width, metrics.lineWidth(line, fontPx));
    out.height = float(out.lines.size()) * metrics.lineHeight(fontPx);
    out.fits = out.width <= settings.boxWidth + kSlack && out.height <= settings.boxHeight + kSlack;
    return out;
}

}  // namespace

std::string TextLayout::joined() const {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

TextLayout layoutText(std::string_view text, const TextLayoutSettings& settings,
                      const TextMetrics& metrics) {
    float top = settings.fontPx;
    if (!(top > 0) || !std::isfinite(top)) {
        TextLayout none;
        none.fits = text.empty();
        return none;
    }
    if (!settings.bestFit) return layoutAt(text, settings, top, metrics);

    float bottom = settings.minFontPx > 0 ? std::min(settings.minFontPx, top) : top;
    float step = settings.stepPx > 0 ? settings.stepPx : 1;
    // From 1000 down to 10 in steps of 1 would be 990 steps; the step becomes 990 / 200 = 4.95
    // instead.
    step = std::max(step, (top - bottom) / kMostSteps);
    std::optional<TextLayout> withBrokenWords;
    for (int k = 0;; ++k) {
        // Counted from top rather than subtracted step by step, so rounding errors do not add up.
        // From 28 to 10 in steps of 4 the sizes are 28, 24, 20, 16, 12 and then 10, as 8 is below
        // the minimum.
        float px = top - float(k) * step;
        bool last = px <= bottom + 1e-4f;
        if (last) px = bottom;
        TextLayout layout = layoutAt(text, settings, px, metrics);
        if (layout.fits && !layout.brokeWords) return layout;
        if (layout.fits && !withBrokenWords) withBrokenWords = std::move(layout);
        // layout may have been moved from just above, but then withBrokenWords holds a value and
        // is the one returned.
        if (last) return withBrokenWords ? std::move(*withBrokenWords) : layout;
    }
}

}  // namespace zs
