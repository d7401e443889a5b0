/*
 * Keeps a marker on its parent: once a tween on the marker has been seen and has ended, Update
 * copies the parent's x and y. A separate check kLandTime after Start destroys a marker whose
 * parent is not named kVisualObject.
 */
#include "items/power_marker.h"
#include "session/game_session.h"

#include "platform/tween/tween.h"
#include "play/game_clock.h"
#include "play/turn_controller.h"
#include "session/stored_names.h"

namespace zs {

void PowerMarker::Start() {
    landed = false;
    startRoutine(removeIfLoose());
}

Routine PowerMarker::removeIfLoose() {
    co_await wait::seconds(kLandTime);
    Transform* parent = transform().parent();
    if (!parent || parent->gameObject()->name != kVisualObject) Destroy(gameObject());
}

void PowerMarker::Update() {
    TurnController* gc = TurnController::instance.get();
    if (gc && (session().playState == PlayState::Won || session().playState == PlayState::Lost)) {
        Destroy(gameObject());
        return;
    }
    // The flight is a tween on the marker; its end makes the marker ready.
    bool tweening = Tween::isTweening(gameObject());
    if (tweening) flying_ = true;
    // A tween must have been seen first, so a marker whose flight has not begun is not taken for
    // landed.
    if (flying_ && !tweening) {
        flying_ = false;
        landed = true;
    }
    if (!landed || tweening) return;
    Transform* parent = transform().parent();
    if (!parent) return;
    Vec3 at = parent->position(), mine = transform().position();
    if (at.x != mine.x || at.y != mine.y) transform().setPosition({at.x, at.y, mine.z});
}

}  // namespace zs
