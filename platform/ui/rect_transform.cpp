/*
 * Works out where an interface rectangle lies on the design screen from its anchors, pivot, offset
 * and size, computed afresh up the parent chain at every call.
 */
#include "platform/ui/rect_transform.h"

#include "platform/object/game_object.h"

namespace zs {

Rect RectTransform::screenRect() const {
    Rect parentRect{0, 0, Screen::kDesignWidth, Screen::kDesignHeight};
    // Only the direct parent is asked: one without a RectTransform ends the chain, and the whole
    // screen stands in.
    if (Transform* parent = transform().parent())
        if (auto* parentRectTransform = parent->gameObject()->getComponent<RectTransform>())
            parentRect = parentRectTransform->screenRect();
    return rectIn(parentRect);
}

Rect RectTransform::rectIn(const Rect& parentRect) const {
    Vec3 scale = transform().localScale();
    float minX = parentRect.x + parentRect.width * anchorMin.x;
    float maxX = parentRect.x + parentRect.width * anchorMax.x;
    float minY = parentRect.y + parentRect.height * anchorMin.y;
    float maxY = parentRect.y + parentRect.height * anchorMax.y;
    // Anchors 0 and 1 in a 480 wide parent with sizeDelta.x -20 give 460; equal anchors leave
    // sizeDelta alone.
    float width = (maxX - minX) + sizeDelta.x;
    float height = (maxY - minY) + sizeDelta.y;
    float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    width *= scale.x;
    height *= scale.y;
    return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

}  // namespace zs
