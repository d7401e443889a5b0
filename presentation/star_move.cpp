/*
 * Flies a star to the piece at the JewelStar's board position and then removes it. Fly sets the
 * timing: one second heading for local (0, 0), then 0.75 seconds with actived set, during which
 * Update renews the target every frame. Update moves each axis on its own through step().
 */
#include "presentation/star_move.h"

#include <cmath>

#include "board/jewel_obj.h"
#include "board/jewel_spawner.h"
#include "platform/core/time.h"
#include "play/game_controller.h"

namespace zs {

void StarMove::Start() {
    startRoutine(Fly());
}

Routine StarMove::Fly() {
    X = 0;
    Y = 0;
    co_await wait::seconds(1.0f);
    actived = true;
    co_await wait::seconds(0.75f);
    // The JewelStar's first child is switched on just before the flying star goes.
    if (GameObject* star = Engine::get().find("JewelStar"))
        if (Transform* face = star->transform().getChild(0)) face->gameObject()->setActive(true);
    Engine::get().destroy(gameObject());
}

float StarMove::step(float current, float& target, float speed, float dt) {
    // A target of -1 means the axis has nowhere to go.
    if (target == -1 || target == current) return current;
    if (std::fabs(target - current) <= kSnap) {
        float snapped = target;
        // Clears the caller's X or Y through the reference, so the axis rests until Update writes
        // a new target.
        target = -1;
        return snapped;
    }
    return current + (target > current ? speed : -speed) * dt;
}

void StarMove::Update() {
    if (actived) {
        GameController* gc = GameController::action.get();
        JewelSpawner* sp = JewelSpawner::spawn.get();
        JewelObj* star = gc ? gc->JewelStar.get() : nullptr;
        if (star && sp) {
            Vec2 p = star->jewel.JewelPosition;
            int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            // With no piece on that cell, the last target stays.
            if (JewelObj* piece = sp->pieceAt(x, y)) {
                Vec3 w = piece->transform().position();
                X = w.x;
                Y = w.y;
            }
        }
    }
    Vec3 local = transform().localPosition();
    float dt = Time::smoothDeltaTime();
    local.x = step(local.x, X, kSpeedX, dt);
    local.y = step(local.y, Y, kSpeedY, dt);
    transform().setLocalPosition(local);
}

}  // namespace zs
