#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class JewelObj;

// Shared board helpers: list joining and the movement clips.
class Ulti {
public:
    // l1 from last to first, then bonus (when given), then l2 in order.
    static std::vector<JewelObj*> ListPlus(const std::vector<JewelObj*>& l1,
                                           const std::vector<JewelObj*>& l2,
                                           JewelObj* bonus = nullptr);

    // Slides obj's local x and y to NewPos over duration seconds with a clip
    // named "Moveto" on obj's own player; the player switches itself off at
    // the end. Local z is kept.
    static void MoveTo(GameObject* obj, Vec2 NewPos, float duration);
    // The same with local z held at z.
    static void MoveTo(GameObject* obj, Vec2 NewPos, float duration, float z);
    // From startpos instead of the present local position.
    static void MoveTo(GameObject* obj, Vec2 startpos, Vec2 NewPos, float duration, float z);

    // The falling Routine: lowers obj to slot NewPos at speed slots a second,
    // then lands it (bounce, run check, collider back on after 0.2 s).
    static Routine IEDrop(Ref<GameObject> obj, Vec2 NewPos, float speed);
};

}  // namespace zs
