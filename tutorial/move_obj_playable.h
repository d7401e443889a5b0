#pragma once

#include "platform/animation/playable_director.h"
#include "platform/core/math.h"
#include "platform/object/ref.h"

namespace zs {

class GameObject;

// A timeline clip that holds an object at a place while the clip plays and
// sends it back to the world origin when the clip pauses or ends.
class MoveObjPlayableBehaviour : public PlayableClipT<MoveObjPlayableBehaviour> {
public:
    Ref<GameObject> go;
    Vec3 pos{};

    void onPlay() override;
    void onPause() override;
};

// The clip as laid out on a track: the object and the place to put it.
class MoveObjPlayableAsset {
public:
    Ref<GameObject> go;
    Vec3 pos{};

    // Adds a playable copy of this clip to a track.
    MoveObjPlayableBehaviour& CreatePlayable(PlayableTrack& track, double start,
                                             double duration) const;
};

}  // namespace zs
