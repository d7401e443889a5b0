// The turn controller's advert members: the token drop and the token item.
#include "modes/goal_slot.h"
#include "platform/services/random.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/game_controller.h"
#include "services/ad_token.h"
#include "services/rewarded_ad_offer.h"

namespace zs {

Routine GameController::RandomDropAds() {
    ++adsDropCount;
    if (tutorialRunning() || PreferenceStore::current().getInt("LastLevel", 0) == 0) co_return;
    // With no active item in the bar a token would have nothing to offer.
    if (ItemsName.empty()) co_return;
    co_await wait::seconds(0.5f);
    if (!AdsInClassic || !TopUI) co_return;
    GameObject* token = Engine::get().instantiate(*AdsInClassic, &TopUI->transform());
    if (!token) co_return;
    float x = Random::range(-200.0f, 200.0f);
    float y = TopUI->transform().position().y;
    if (auto* rect = token->getComponent<RectTransform>()) rect->anchoredPosition = {x, y + 50};
    if (auto* button = token->getComponent<Button>()) {
        Ref<GameObject> self(token);
        Ref<RewardedAdOffer> ads = RewAds ? RewAds : RewardedAdOffer::instance;
        button->addListener([self, ads] {
            if (RewardedAdOffer* r = ads.get()) r->advertClicked(self.get());
        });
    }
}

void GameController::AdditionAward() {
    startRoutine("TimeSub");
}

}  // namespace zs
