/*
 * Scrolls the map's content vertically from pointer drags, with a glide after release. A press
 * starts tracking, enough movement turns it into a drag, and the drag's smoothed speed feeds the
 * glide. Drag and glide both move the content through scrollTo, which keeps the limits, and
 * notifyIfMoved calls the target's named operation when the height has changed.
 */
#include "progress/map_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace zs {

void MapScrollView::Start() {
    notifyIfMoved();
}

void MapScrollView::scrollTo(float anchoredY) {
    RectTransform* rect = content.get();
    if (!rect) return;
    // std::clamp needs its bounds in order, so the limits are sorted here and may be set either
    // way round.
    rect->anchoredPosition.y = std::clamp(anchoredY, std::min(minY, maxY), std::max(minY, maxY));
    notifyIfMoved();
}

void MapScrollView::Update() {
    RectTransform* rect = content.get();
    if (!rect) return;
    const float dt = Time::unscaledDeltaTime();
    const float y = Input::mousePosition().y;
    if (Input::getMouseButtonDown(0)) {
        const bool overInterface = EventSystem::raycast(Input::mousePosition().xy()) != nullptr;
        // A press that lands on the interface does not scroll the map, yet it still stops a
        // running glide.
        tracking_ = !overInterface;
        dragging_ = false;
        velocity_ = 0;
        pressY_ = lastPointerY_ = y;
    }
    if (tracking_ && Input::getMouseButton(0)) {
        if (!dragging_ && std::fabs(y - pressY_) >= dragThreshold) {
            dragging_ = true;
            // Measured from where the threshold was crossed, not from the press, so the content
            // does not jump. With a threshold of 10, a press at 100 and a move to 112 start the
            // drag at 112 with no shift.
            dragStartY_ = y;
            contentStartY_ = rect->anchoredPosition.y;
        }
        if (dragging_) {
            const float before = rect->anchoredPosition.y;
            scrollTo(contentStartY_ + (y - dragStartY_) * dragScale);
            // Smoothed like a finger's speed over the last few frames.
            if (dt > 0) {
                // Uses the distance really moved after clamping, so pulling against a limit lets
                // the speed die away. A 0.02 s frame takes over a fifth of the new speed.
                const float now = (rect->anchoredPosition.y - before) / dt;
                velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
            }
        }
        lastPointerY_ = y;
    } else if (tracking_) {
        // Released (or the press was taken away): glide on.
        tracking_ = dragging_ = false;
    } else if (velocity_ != 0 && dt > 0) {
        // The power of dt makes the slowdown independent of frame rate: two frames of 0.01 s slow
        // the glide as much as one of 0.02 s.
        velocity_ *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_) < 1) velocity_ = 0;
        const float before = rect->anchoredPosition.y;
        scrollTo(before + velocity_ * dt);
        // A limit stops the glide.
        if (rect->anchoredPosition.y == before) velocity_ = 0;
    }
    // Catches content moved by other code; after scrollTo it finds the height already reported.
    notifyIfMoved();
}

void MapScrollView::notifyIfMoved() {
    RectTransform* rect = content.get();
    if (!rect) return;
    const float y = rect->anchoredPosition.y;
    // The flag makes the first call report even when the height equals the initial reportedY_, so
    // the target is in step from Start on.
    if (reported_ && y == reportedY_) return;
    reported_ = true;
    reportedY_ = y;
    if (Behaviour* target = changeTarget.get()) target->callByName(changeOperation);
}

}  // namespace zs
