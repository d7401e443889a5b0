/*
 * Moves RectTransform edges by the safe area in Awake and multiplies the object's x scale in
 * Start, each behind its own flag. The static helpers turn a pivot-based position and size into
 * edge offsets and back, so one edge can move while the opposite one stays put.
 */
#include "presentation/screen_fit.h"

#include "platform/ui/rect_transform.h"

namespace zs {

Vec2 ScreenFit::upperOffset() {
    Rect safe = Screen::safeArea();
    // Negative, because y grows upward: a 60-high cut-out on top moves the edge by -20.
    return {0, (Screen::height() - (safe.y + safe.height)) / -3.0f};
}

Vec2 ScreenFit::lowerOffset() {
    return {0, Screen::safeArea().y * 0.25f};
}

Vec2 ScreenFit::offsetMin(const RectTransform& r) {
    return {r.anchoredPosition.x - r.sizeDelta.x * r.pivot.x,
            r.anchoredPosition.y - r.sizeDelta.y * r.pivot.y};
}

Vec2 ScreenFit::offsetMax(const RectTransform& r) {
    return {r.anchoredPosition.x + r.sizeDelta.x * (1 - r.pivot.x),
            r.anchoredPosition.y + r.sizeDelta.y * (1 - r.pivot.y)};
}

void ScreenFit::setOffsetMin(RectTransform& r, Vec2 offset) {
    Vec2 max = offsetMax(r);
    // The size must change first, since the position is derived from it. With pivot 0.5 and edges
    // 0 and 100, a new lower edge of 10 gives size 90 and position 55.
    r.sizeDelta = {max.x - offset.x, max.y - offset.y};
    r.anchoredPosition = {offset.x + r.sizeDelta.x * r.pivot.x,
                          offset.y + r.sizeDelta.y * r.pivot.y};
}

void ScreenFit::setOffsetMax(RectTransform& r, Vec2 offset) {
    Vec2 min = offsetMin(r);
    r.sizeDelta = {offset.x - min.x, offset.y - min.y};
    r.anchoredPosition = {min.x + r.sizeDelta.x * r.pivot.x, min.y + r.sizeDelta.y * r.pivot.y};
}

void ScreenFit::Awake() {
    if (!keepInSafeArea) return;
    auto* rect = gameObject()->getComponent<RectTransform>();
    if (!rect) return;
    // Only the upper and lower edges move, by the inset, from wherever the
    // rectangle has them: a rectangle not stretched over its parent keeps
    // its width and its place across.
    Vec2 max = offsetMax(*rect), min = offsetMin(*rect);
    setOffsetMax(*rect, {max.x, max.y + upperOffset().y});
    setOffsetMin(*rect, {min.x, min.y + lowerOffset().y});
}

void ScreenFit::Start() {
    if (!fitWidth) return;
    widthScale =
        percentScale(baseRatio(designWidth, designHeight, Screen::height()), Screen::width());
    // Multiplies the scale the scene set: a 900 x 1600 screen has a base width of 960, so x
    // shrinks by 0.9375.
    Vec3 s = transform().localScale();
    transform().setLocalScale({s.x * widthScale, s.y, s.z});
}

}  // namespace zs
