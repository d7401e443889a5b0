/*
 * Reports the token as shown when it is enabled, then lowers it a little each frame until it is
 * low enough or the game is won or lost, and destroys it.
 */
#include "services/ad_token.h"
#include "session/game_session.h"

#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "play/game_clock.h"
#include "play/turn_controller.h"
#include "session/action_log.h"
#include "session/stored_names.h"

namespace zs {

void AdToken::OnEnable() {
    ActionLog::report(kAdEvent, {{kAdShownField, "UI"}});
}

void AdToken::Update() {
    auto* rect = gameObject()->getComponent<RectTransform>();
    float y = rect ? rect->anchoredPosition.y : transform().localPosition().y;
    if (rect) {
        // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of
        // 0.02 s moves the token 150 * 0.02 = 3 pixels.
        y -= kFallSpeed * Time::deltaTime();
        rect->anchoredPosition.y = y;
    }
    TurnController* gc = TurnController::instance.get();
    // Without a turn controller the session's state is ignored and only the height ends the token.
    bool over =
        gc && (session().playState == PlayState::Won || session().playState == PlayState::Lost);
    if (y <= kLowestY || over) Engine::get().destroy(gameObject());
}

}  // namespace zs
