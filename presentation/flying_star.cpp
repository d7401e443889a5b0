/*
 * A routine sets the stages while Update moves the star, each axis on its own. The first goal is
 * 0, 0; after one second `following` makes Update take the goal afresh from the star piece's cell
 * each frame. After another 0.75 seconds the routine switches on the star object's first child and
 * destroys this object.
 */
#include "presentation/flying_star.h"

#include <cmath>

#include "board/piece.h"
#include "board/piece_spawner.h"
#include "platform/core/time.h"
#include "play/turn_controller.h"
#include "session/stored_names.h"

namespace zs {

void FlyingStar::Start() {
    startRoutine(fly());
}

Routine FlyingStar::fly() {
    targetX = 0;
    targetY = 0;
    co_await wait::seconds(1.0f);
    following = true;
    co_await wait::seconds(0.75f);
    if (GameObject* star = Engine::get().find(kStarObject))
        if (Transform* face = star->transform().getChild(0)) face->gameObject()->setActive(true);
    Engine::get().destroy(gameObject());
}

// At speed 6 and dt 0.02, an axis at 1 heading for 0 goes to 0.88; once within 0.15 it lands
// exactly on the target.
float FlyingStar::step(float current, float& target, float speed, float dt) {
    if (target == -1 || target == current) return current;
    if (std::fabs(target - current) <= kSnap) {
        float snapped = target;
        target = -1;
        return snapped;
    }
    return current + (target > current ? speed : -speed) * dt;
}

void FlyingStar::Update() {
    if (following) {
        TurnController* gc = TurnController::instance.get();
        PieceSpawner* sp = PieceSpawner::instance.get();
        Piece* star = gc ? gc->starPiece.get() : nullptr;
        if (star && sp) {
            Vec2 p = star->data.slot;
            int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            if (Piece* piece = sp->pieceAt(x, y)) {
                Vec3 w = piece->transform().position();
                targetX = w.x;
                targetY = w.y;
            }
        }
    }
    Vec3 local = transform().localPosition();
    float dt = Time::smoothDeltaTime();
    local.x = step(local.x, targetX, kSpeedX, dt);
    local.y = step(local.y, targetY, kSpeedY, dt);
    transform().setLocalPosition(local);
}

}  // namespace zs
