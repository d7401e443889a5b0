/*
 * Finds, switches on and plays the Animation component of a board object, and notes the requested
 * names in the PieceClips beside it.
 */
#include "board/piece_clips.h"

#include "platform/object/game_object.h"

namespace zs {

bool PieceClips::isPlaying(std::string_view name) const {
    auto* p = gameObject()->getComponent<Animation>();
    return p && p->enabled() && p->isPlaying(name);
}

Animation* clipPlayer(GameObject* obj) {
    if (!obj) return nullptr;
    auto* p = obj->getComponent<Animation>();
    if (p) p->setEnabled(true);
    return p;
}

bool playClip(GameObject* obj, std::string_view name) {
    Animation* p = clipPlayer(obj);
    if (!p) return false;
    // The name is recorded before the clip is looked up, so history() also holds requests the
    // player had no clip for.
    if (auto* log = obj->getComponent<PieceClips>()) log->record(name);
    if (!p->getClip(name)) return false;
    return p->play(name);
}

Animation* addClipPlayer(GameObject* obj, const std::vector<std::string>& names) {
    auto* p = obj->addComponent<Animation>();
    p->playAutomatically = false;
    for (const auto& n : names)
        if (ClipRef clip = AnimationClip::load(n)) p->addClip(clip, n);
    // Without this component playClip still plays, but nothing is recorded.
    obj->addComponent<PieceClips>();
    return p;
}

}  // namespace zs
