/*
 * Falls and removes itself like a timed pick-up: enabling it records that the advert was shown,
 * and each frame lowers it until it reaches the lowest height or the controller's state is a win
 * or a loss.
 */
#include "services/ads_drop.h"

#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "play/game_controller.h"
#include "play/timer.h"
#include "services/record_player_actions.h"

namespace zs {

void AdsDrop::OnEnable() {
    RecordPlayerActions::RecordOperationSequence("Ads", {{"showAds", "UI"}});
}

void AdsDrop::Update() {
    auto* rect = gameObject()->getComponent<RectTransform>();
    float y = rect ? rect->anchoredPosition.y : transform().localPosition().y;
    if (rect) {
        y -= kFallSpeed * Time::deltaTime();
        rect->anchoredPosition.y = y;
    }
    GameController* gc = GameController::action.get();
    // With no controller the game never counts as over here, so only the height check can remove
    // the object.
    bool over = gc && (gc->GameState == Timer::WIN || gc->GameState == Timer::LOST);
    if (y <= kLowestY || over) Engine::get().destroy(gameObject());
}

}  // namespace zs
