#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class Piece;

// Shared board helpers: list joining and the movement clips.
class PieceMotion {
public:
    // l1 from last to first, then bonus (when given), then l2 in order.
    static std::vector<Piece*> joinRuns(const std::vector<Piece*>& l1,
                                        const std::vector<Piece*>& l2, Piece* bonus = nullptr);

    // Slides obj's local x and y to to over duration seconds with a clip
    // named "Moveto" on obj's own player; the player switches itself off at
    // the end. Local z is kept.
    static void slideTo(GameObject* obj, Vec2 to, float duration);
    // The same with local z held at z.
    static void slideTo(GameObject* obj, Vec2 to, float duration, float z);
    // From from instead of the present local position.
    static void slideTo(GameObject* obj, Vec2 from, Vec2 to, float duration, float z);

    // The falling Routine: lowers obj to slot to at speed slots a second,
    // then lands it (bounce, run check, collider back on after 0.2 s). A
    // piece has one fall at a time: a newer fall of the same piece ends this
    // one, and a piece whose destruction began does nothing when it lands.
    static Routine fallTo(Ref<GameObject> obj, Vec2 to, float speed);
};

}  // namespace zs
