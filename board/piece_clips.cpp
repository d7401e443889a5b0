#include "board/piece_clips.h"

#include <algorithm>

#include "platform/core/time.h"

namespace zs {

void PieceClips::play(std::string_view name) {
    setEnabled(true);
    current_ = std::string(name);
    history_.push_back(current_);
}

bool PieceClips::isPlaying(std::string_view name) const {
    return enabled() && current_ == name;
}

void PieceClips::stop() {
    current_.clear();
    moving_ = false;
}

void PieceClips::moveto(Vec3 from, Vec3 to, float duration, bool holdZ) {
    setEnabled(true);
    current_ = "Moveto";
    history_.push_back(current_);
    from_ = from;
    to_ = to;
    elapsed_ = 0;
    duration_ = duration;
    holdZ_ = holdZ;
    moving_ = true;
    Transform& t = transform();
    Vec3 p = t.localPosition();
    t.setLocalPosition({from.x, from.y, holdZ ? from.z : p.z});
}

void PieceClips::Update() {
    if (!moving_) return;
    elapsed_ += Time::deltaTime();
    float k = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    Transform& t = transform();
    Vec3 p = t.localPosition();
    Vec3 q = Vec3::lerp(from_, to_, k);
    t.setLocalPosition({q.x, q.y, holdZ_ ? to_.z : p.z});
    if (k >= 1) {
        moving_ = false;
        current_.clear();
        setEnabled(false);
    }
}

PieceClips* clipPlayer(GameObject* obj) {
    if (!obj) return nullptr;
    auto* p = obj->getComponent<PieceClips>();
    if (!p) p = obj->addComponent<PieceClips>();
    p->setEnabled(true);
    return p;
}

}  // namespace zs
