#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

// A rectangle on the map, in world units.
struct MapRect {
    Vec2 min;
    Vec2 max;

    bool overlaps(const MapRect& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y &&
               other.min.y < max.y;
    }
};

// Keeps the map marker's pin clear of every level button: the pin stands
// beside the button the marker is on (on the side away from the next level
// when there is room, lower when a neighbour is close), never over a button,
// however high it bobs. The marker object itself stays on the button, as the
// saved map position and the flight after a win expect.
class MapMarkerSpot : public BehaviourT<MapMarkerSpot> {
public:
    // What a level button covers around its centre: the face and the arc of
    // stars under it.
    static constexpr float kButtonHalfWidth = 0.44f;
    static constexpr float kButtonAbove = 0.38f;
    static constexpr float kButtonBelow = 0.55f;
    // The pin's size at rest and the "StarPoint" clip's bob: the height of
    // the bobbing child over the marker and the clip's largest scale.
    static constexpr Vec2 kPinHalfSize{0.3375f, 0.42f};
    static constexpr float kBobRest = 0.619f;
    static constexpr float kBobHigh = 0.78f;
    static constexpr float kBobGrowth = 1.06f;

    // The pin (the bobbing child's child) and the map's left and right edges.
    Ref<GameObject> pin;
    float mapLeft = 0;
    float mapRight = 0;

    void LateUpdate() override;

    static MapRect buttonRect(Vec2 button);
    // The rectangle the pin sweeps through a bob, its local position under
    // the bobbing child `pinLocal`, the marker on `marker`.
    static MapRect pinSweep(Vec2 marker, Vec2 pinLocal);
    // The pin's local position under the bobbing child for the marker on
    // button `index` of `buttons` (world centres, in level order).
    static Vec2 pinLocalFor(const std::vector<Vec2>& buttons, size_t index, float mapLeft,
                            float mapRight);

private:
    Vec2 placedAt_{1e9f, 1e9f};
    bool placed_ = false;
};

}  // namespace zs
