#include "services/ad_token.h"

#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "play/game_controller.h"
#include "play/timer.h"
#include "services/action_log.h"

namespace zs {

void AdToken::OnEnable() {
    ActionLog::report("Ads", {{"showAds", "UI"}});
}

void AdToken::Update() {
    auto* rect = gameObject()->getComponent<RectTransform>();
    float y = rect ? rect->anchoredPosition.y : transform().localPosition().y;
    if (rect) {
        y -= kFallSpeed * Time::deltaTime();
        rect->anchoredPosition.y = y;
    }
    GameController* gc = GameController::action.get();
    bool over = gc && (gc->GameState == Timer::WIN || gc->GameState == Timer::LOST);
    if (y <= kLowestY || over) Engine::get().destroy(gameObject());
}

}  // namespace zs
