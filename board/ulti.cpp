/*
 * Joins piece lists and moves objects, either by an animation clip or frame by frame. The MoveTo
 * forms differ only in the start point and in whether z is held, and all end in playMove, which
 * returns at once and leaves the motion to the player. IEDrop is a routine instead, because it has
 * to act on the piece when it lands.
 */
#include "board/ulti.h"

#include "board/jewel_obj.h"
#include "board/piece_clips.h"
#include "platform/animation/animation.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace zs {

// With l1 = {a, b}, bonus c and l2 = {d, e} the result is b, a, c, d, e, so two lists that both
// run outwards from c become one continuous line.
std::vector<JewelObj*> Ulti::ListPlus(const std::vector<JewelObj*>& l1,
                                      const std::vector<JewelObj*>& l2, JewelObj* bonus) {
    std::vector<JewelObj*> out;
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
    // The previous move ended by switching the player off, so it must be switched on again for
    // every new one.
    player->setEnabled(true);
    auto clip = std::make_shared<AnimationClip>("Moveto");
    // Each curve runs from (time 0, start) to (duration, target): going from x 2 to x 5 in 0.5 s,
    // the object is at 3.5 after 0.25 s.
    clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, from.x, duration, to.x));
    clip->setCurve("", "localPosition.y", AnimationCurve::linear(0, from.y, duration, to.y));
    if (holdZ) clip->setCurve("", "localPosition.z", AnimationCurve::constant(0, duration, from.z));
    // Falls from 1 to 0 and reaches 0 at duration, together with the arrival.
    clip->setCurve("", "m_Enabled", AnimationCurve::linear(0, 1, duration, 0));
    player->addClip(clip, "Moveto");
    player->play("Moveto");
}

}  // namespace

void Ulti::MoveTo(GameObject* obj, Vec2 NewPos, float duration) {
    if (!obj) return;
    playMove(obj, obj->transform().localPosition(), NewPos, duration, false);
}

// The two z-holding forms move the object like the plain one: their callers
// (map markers, effect stars) expect the object to arrive.
void Ulti::MoveTo(GameObject* obj, Vec2 NewPos, float duration, float z) {
    if (!obj) return;
    // Only z is replaced; the slide still starts from the present x and y.
    Vec3 p = obj->transform().localPosition();
    playMove(obj, Vec3(p.x, p.y, z), NewPos, duration, true);
}

void Ulti::MoveTo(GameObject* obj, Vec2 startpos, Vec2 NewPos, float duration, float z) {
    if (!obj) return;
    playMove(obj, Vec3(startpos.x, startpos.y, z), NewPos, duration, true);
}

Routine Ulti::IEDrop(Ref<GameObject> obj, Vec2 NewPos, float speed) {
    if (!obj) co_return;
    // Held as Refs because the routine spans many frames, in which the object may be destroyed.
    Ref<JewelObj> piece(obj->getComponent<JewelObj>());
    Ref<Collider2D> collider(obj->getComponent<Collider2D>());
    if (collider) collider->enabled = false;
    // Stops within 0.1 of the target and leaves the rest to the snap below. At speed 10 and 0.02 s
    // a frame the object sinks 0.2 a frame. Speed must be positive for the loop to end; an object
    // already at or below the target skips it.
    while (obj && obj->transform().localPosition().y > NewPos.y + 0.1f) {
        Vec3 p = obj->transform().localPosition();
        obj->transform().setLocalPosition({p.x, p.y - speed * Time::smoothDeltaTime(), p.z});
        co_await wait::nextFrame();
    }
    if (!obj) co_return;
    // Snaps x as well, which the loop never changes, and sets z to 0 before the landing calls run.
    obj->transform().setLocalPosition(Vec3(NewPos.x, NewPos.y, 0));
    if (piece) {
        piece->Bounce();
        piece->RuleChecker();
    }
    co_await wait::seconds(0.2f);
    if (collider) collider->enabled = true;
}

}  // namespace zs
