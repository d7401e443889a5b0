#pragma once

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/render/screen.h"

namespace zs {

// Placement of an interface object inside its parent's rectangle. The
// object's transform keeps the pivot's position; the layout is computed from
// the anchors over the 480 x 800 design canvas.
class RectTransform : public ComponentT<RectTransform> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::RectTransform;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // This rectangle in design-screen pixels (origin bottom left), from the
    // parent chain's rectangles; a rectangle without a parent rectangle
    // lies in the whole screen.
    Rect screenRect() const;
    // The same inside a known parent rectangle, for walks that go top down.
    Rect rectIn(const Rect& parentRect) const;
    Vec2 size() const { return {screenRect().width, screenRect().height}; }
};

}  // namespace zs
