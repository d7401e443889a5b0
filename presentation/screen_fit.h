#pragma once

#include "platform/core/math.h"

namespace zs {

class RectTransform;

// The arithmetic of fitting a layout made for a design size to the screen.
struct ScreenFit {
    // Width the design would have at the screen's height.
    static float baseRatio(float baseWidth, float baseHeight, float screenHeight) {
        return baseHeight > 0 ? baseWidth / baseHeight * screenHeight : 0;
    }
    // Screen width over that width: below 1 on screens narrower than the design.
    static float percentScale(float baseRatio, float screenWidth) {
        return baseRatio > 0 ? screenWidth / baseRatio : 1;
    }
    // The safe-area inset of a rectangle: a third of the top cut-out and a
    // quarter of the bottom inset, as the rectangle's upper and lower offsets.
    static Vec2 upperOffset();
    static Vec2 lowerOffset();
    // Sets the edges of a rectangle relative to its anchors, keeping the
    // pivot where it belongs between them.
    static void setOffsetMin(RectTransform& rect, Vec2 offset);
    static void setOffsetMax(RectTransform& rect, Vec2 offset);
    static Vec2 offsetMin(const RectTransform& rect);
    static Vec2 offsetMax(const RectTransform& rect);
};

}  // namespace zs
