#pragma once

#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/render/screen.h"

namespace zs {

class RectTransform;

// Fits what a scene lays out on the 480 x 800 design to the screen the
// engine reports (Screen): with `fitWidth` the object's x scale follows the
// screen's width at its height, so a full-screen picture covers a wider
// screen and stays whole on a narrower one; with `keepInSafeArea` the
// object's RectTransform keeps out of the screen's cut-outs, its top edge
// coming down by a third of the top cut-out and its bottom edge up by a
// quarter of the bottom inset. The safe area is the engine's
// Screen::safeArea(), the whole screen where there are no cut-outs, so
// both fits leave the design screen as it is.
class ScreenFit : public BehaviourT<ScreenFit> {
public:
    bool fitWidth = false;
    bool keepInSafeArea = false;
    float designWidth = Screen::kDesignWidth;
    float designHeight = Screen::kDesignHeight;
    // The screen's width over the design's width at the screen's height,
    // once started: below 1 on screens narrower than the design.
    float widthScale = 1;

    // The safe area moves the rectangle before anything lays itself out in
    // it; the width is fitted once the scene's scales are set.
    void Awake() override;
    void Start() override;

    // Width the design would have at the screen's height.
    static float baseRatio(float baseWidth, float baseHeight, float screenHeight) {
        return baseHeight > 0 ? baseWidth / baseHeight * screenHeight : 0;
    }
    // Screen width over that width.
    static float percentScale(float baseRatio, float screenWidth) {
        return baseRatio > 0 ? screenWidth / baseRatio : 1;
    }
    // How far the safe area moves a rectangle's upper and lower edges.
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
