/*
 * Places an object on play and resets it to the origin on pause, skipping an empty reference; the
 * asset copies its fields into each clip it adds, so later asset changes don't reach that clip.
 */
#include "tutorial/move_obj_playable.h"

#include "platform/object/game_object.h"

namespace zs {

void MoveObjPlayableBehaviour::onPlay() {
    if (GameObject* o = go.get()) o->transform().setPosition(pos);
}

void MoveObjPlayableBehaviour::onPause() {
    if (GameObject* o = go.get()) o->transform().setPosition({0, 0, 0});
}

MoveObjPlayableBehaviour& MoveObjPlayableAsset::CreatePlayable(PlayableTrack& track, double start,
                                                               double duration) const {
    auto& clip = track.add<MoveObjPlayableBehaviour>(start, duration);
    clip.go = go;
    clip.pos = pos;
    return clip;
}

}  // namespace zs
