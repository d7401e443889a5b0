#pragma once

#include "platform/animation/playable_director.h"
#include "platform/core/math.h"
#include "platform/object/ref.h"

namespace zs {

class GameObject;

// A timeline clip that holds an object at a place while the clip plays and
// sends it back to the world origin when the clip pauses or ends.
class PositionClip : public PlayableClipT<PositionClip> {
public:
    Ref<GameObject> target;
    Vec3 position{};

    void onPlay() override;
    void onPause() override;
};

// The clip as laid out on a track: the object and the place to put it.
class PositionClipAsset {
public:
    Ref<GameObject> target;
    Vec3 position{};

    // Adds a playable copy of this clip to a track.
    PositionClip& addTo(PlayableTrack& track, double start, double duration) const;
};

}  // namespace zs
