#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace zs {

class RectTransform;

// Vertical drag scrolling of the map's container: the container follows the
// finger between two limits, glides on after a flick and reports every move
// to a bound operation (the camera follows it). A press on an interface
// object (the pop-up, the overlay that holds the map still) starts no drag.
class MapScrollView : public BehaviourT<MapScrollView> {
public:
    Ref<RectTransform> content;
    // Limits of the container's anchored y.
    float minY = 0;
    float maxY = 0;
    // Container units per screen pixel of finger movement.
    float dragScale = 1;
    // Finger travel, in screen pixels, before a press becomes a drag.
    float dragThreshold = 10;
    // Fraction of the glide speed left after one second.
    float decelerationRate = 0.135f;
    // Called by name on every move of the container.
    Ref<Behaviour> changeTarget;
    std::string changeOperation;

    void Start() override;
    void Update() override;

    bool dragging() const { return dragging_; }
    float velocity() const { return velocity_; }
    // Moves the container, within the limits, and reports the move.
    void scrollTo(float anchoredY);

private:
    void notifyIfMoved();

    bool tracking_ = false;
    bool dragging_ = false;
    float pressY_ = 0;
    float dragStartY_ = 0;
    float contentStartY_ = 0;
    float lastPointerY_ = 0;
    float velocity_ = 0;  // container units a second
    float reportedY_ = 0;
    bool reported_ = false;
};

}  // namespace zs
