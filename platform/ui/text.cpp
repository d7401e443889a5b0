/*
 * Lays out a text for its box and keeps the last result, so the drawing and the size and fit
 * queries share one layout while nothing changes.
 */
#include <cmath>
#include <limits>

#include "platform/object/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace zs {

const TextLayout& Text::layout() const {
    GameObject* object = gameObject();
    auto* rt = object ? object->getComponent<RectTransform>() : nullptr;
    if (!rt) {
        // No box: nothing to wrap to or fit into.
        constexpr float kUnbounded = std::numeric_limits<float>::infinity();
        return layoutIn(kUnbounded, kUnbounded, 1);
    }
    Rect box = rt->screenRect();
    return layoutIn(box.width, box.height, std::fabs(transform().lossyScale().y));
}

const TextLayout& Text::layoutIn(float boxWidth, float boxHeight, float scale) const {
    // All sizes are scaled alike: fontSize 28 at scale 2 starts at 56 px and shrinks by 2 px, one
    // fontSize unit a step.
    TextLayoutSettings settings{
        .fontPx = float(fontSize) * scale,
        .boxWidth = boxWidth,
        .boxHeight = boxHeight,
        .wrap = wrap,
        .bestFit = bestFit,
        .minFontPx = float(minFontSize) * scale,
        .stepPx = scale,
    };
    uint64_t generation = TextMetrics::generation();
    // One entry is kept, so a call with other settings overwrites the layout an earlier reference
    // points to.
    if (!cache_.valid || cache_.generation != generation || !(cache_.settings == settings) ||
        cache_.text != text) {
        cache_.layout = layoutText(text, settings);
        cache_.text = text;
        cache_.settings = settings;
        cache_.generation = generation;
        cache_.valid = true;
    }
    return cache_.layout;
}

int Text::fontSizeUsed() const {
    // Must run first, as it fills the settings read next; 48 px at scale 2 gives 24.
    const TextLayout& l = layout();
    float scale = cache_.settings.stepPx;
    return scale > 0 ? int(std::lround(l.fontPx / scale)) : fontSize;
}

}  // namespace zs
