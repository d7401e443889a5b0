#include "board/piece_motion.h"

#include "board/piece.h"
#include "board/piece_clips.h"
#include "platform/animation/animation.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "session/stored_names.h"

namespace zs {

std::vector<Piece*> PieceMotion::joinRuns(const std::vector<Piece*>& l1,
                                          const std::vector<Piece*>& l2, Piece* bonus) {
    std::vector<Piece*> out;
    out.reserve(l1.size() + l2.size() + 1);
    out.insert(out.end(), l1.rbegin(), l1.rend());
    if (bonus) out.push_back(bonus);
    out.insert(out.end(), l2.begin(), l2.end());
    return out;
}

namespace {

// Builds the run-time move clip on obj's own player and plays it. The clip
// replaces the last one of its name, so at most one is kept per object.
void playMove(GameObject* obj, Vec3 from, Vec2 to, float duration, bool holdZ) {
    if (!obj) return;
    obj->setActive(true);
    auto* player = obj->getComponent<Animation>();
    if (!player) {
        player = obj->addComponent<Animation>();
        player->playAutomatically = false;
    }
    player->setEnabled(true);
    auto clip = std::make_shared<AnimationClip>(kSlideClip);
    clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, from.x, duration, to.x));
    clip->setCurve("", "localPosition.y", AnimationCurve::linear(0, from.y, duration, to.y));
    if (holdZ) clip->setCurve("", "localPosition.z", AnimationCurve::constant(0, duration, from.z));
    clip->setCurve("", "m_Enabled", AnimationCurve::linear(0, 1, duration, 0));
    player->addClip(clip, kSlideClip);
    player->play(kSlideClip);
}

}  // namespace

void PieceMotion::slideTo(GameObject* obj, Vec2 to, float duration) {
    if (!obj) return;
    playMove(obj, obj->transform().localPosition(), to, duration, false);
}

// The two z-holding forms move the object like the plain one: their callers
// (map markers, effect stars) expect the object to arrive.
void PieceMotion::slideTo(GameObject* obj, Vec2 to, float duration, float z) {
    if (!obj) return;
    Vec3 p = obj->transform().localPosition();
    playMove(obj, Vec3(p.x, p.y, z), to, duration, true);
}

void PieceMotion::slideTo(GameObject* obj, Vec2 from, Vec2 to, float duration, float z) {
    if (!obj) return;
    playMove(obj, Vec3(from.x, from.y, z), to, duration, true);
}

Routine PieceMotion::fallTo(Ref<GameObject> obj, Vec2 to, float speed) {
    if (!obj) co_return;
    Ref<Piece> piece(obj->getComponent<Piece>());
    Ref<Collider2D> collider(obj->getComponent<Collider2D>());
    if (collider) collider->enabled = false;
    // One fall at a time: a fall started later (a second refill pass while
    // this one runs) takes the piece over, and this one ends where it is.
    const unsigned number = piece ? ++piece->fallNumber_ : 0;
    auto superseded = [&piece, number] { return piece && piece->fallNumber_ != number; };
    while (obj && !superseded() && obj->transform().localPosition().y > to.y + 0.1f) {
        Vec3 p = obj->transform().localPosition();
        obj->transform().setLocalPosition({p.x, p.y - speed * Time::smoothDeltaTime(), p.z});
        co_await wait::nextFrame();
    }
    if (!obj || superseded()) co_return;
    obj->transform().setLocalPosition(Vec3(to.x, to.y, 0));
    // A piece destroyed on its way down lands as nothing: no bounce, no run
    // check, no collider.
    if (piece && piece->isBreaking()) co_return;
    if (piece) {
        piece->bounce();
        piece->checkRuns();
    }
    co_await wait::seconds(0.2f);
    // The collider comes back only on a piece resting in the slot it fell to.
    if (!obj || superseded() || (piece && (piece->isBreaking() || piece->data.slot != to)))
        co_return;
    if (collider) collider->enabled = true;
}

}  // namespace zs
