#pragma once

#include "platform/engine/engine.h"

namespace zs {

// Keyboard and controller play of the level map: the arrows move the star
// marker to the next level open to play (right, up) or the one before (left,
// down) and scroll the map to it; Enter or Space taps the level under the
// marker, which opens its pop-up, whose buttons the interface's focus ring
// then takes. While the map takes taps it takes these keys from the focus
// ring (Tab hands them to the map's buttons); it does nothing while the
// pop-up is open or the map is still drawing.
class MapKeys : public BehaviourT<MapKeys> {
public:
    static inline Ref<MapKeys> instance;

    void Awake() override;
    void Update() override;

    // Whether the map takes the keys now.
    bool mapInFront() const;
    // The index of the level button the marker is on (the nearest open one),
    // -1 when there is none.
    int markedButton() const;

private:
    void moveMarkerTo(int index);
};

}  // namespace zs
