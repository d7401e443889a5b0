/*
 * Sets the target's position on play and the origin on pause, doing nothing without a target;
 * addTo copies both fields, so each added clip keeps its own.
 */
#include "tutorial/position_clip.h"

#include "platform/object/game_object.h"

namespace zs {

void PositionClip::onPlay() {
    if (GameObject* o = target.get()) o->transform().setPosition(position);
}

void PositionClip::onPause() {
    if (GameObject* o = target.get()) o->transform().setPosition({0, 0, 0});
}

PositionClip& PositionClipAsset::addTo(PlayableTrack& track, double start, double duration) const {
    auto& clip = track.add<PositionClip>(start, duration);
    clip.target = target;
    clip.position = position;
    return clip;
}

}  // namespace zs
