/*
 * Drops advert tokens from the top bar, driven by two play signals that Awake connects: the
 * per-frame one feeds a timer, the combo one drops at once. Both go through dropNow, which starts
 * the drop routine and restarts the timer, so a combo drop also postpones the next timed one. A
 * tap on a token is passed to the rewarded offer.
 */
#include "services/ad_token_dropper.h"

#include "items/item_bar.h"
#include "modes/goal_slot.h"
#include "platform/core/time.h"
#include "platform/services/random.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/game_clock.h"
#include "play/play_events.h"
#include "services/rewarded_ad_offer.h"
#include "session/stored_names.h"

namespace zs {

void AdTokenDropper::Awake() {
    instance = Ref<AdTokenDropper>(this);
    // The signals capture a Ref and look it up on each call, so a call that finds no dropper does
    // nothing.
    Ref<AdTokenDropper> self(this);
    PlayEvents& signals = playEvents();
    signals.turnFrame = [self] {
        if (AdTokenDropper* d = self.get()) d->tick();
    };
    signals.comboOfThree = [self] {
        if (AdTokenDropper* d = self.get()) d->dropNow();
    };
}

void AdTokenDropper::OnDestroy() {
    // Only the current instance disconnects the signals; a replaced one would otherwise cut off
    // its successor.
    if (instance.get() != this) return;
    PlayEvents& signals = playEvents();
    signals.turnFrame = nullptr;
    signals.comboOfThree = nullptr;
}

void AdTokenDropper::tick() {
    // The minute of play ends with the game.
    if (GameClock::gameEnded()) return;
    adTokenTimer += Time::deltaTime();
    if (adTokenTimer > kDropInterval) dropNow();
}

void AdTokenDropper::dropNow() {
    if (GameClock::gameEnded()) return;
    startRoutine(dropAdToken());
    // Restarts even when the routine ends without a token, so a refused drop waits a full interval
    // before the next timed try.
    adTokenTimer = 0;
}

Routine AdTokenDropper::dropAdToken() {
    // Counted before the checks, so drops that produce no token are included.
    ++adTokenDrops;
    // A missing last level reads as 0 and gives no token, just as a running tutorial does.
    if (tutorialRunning() || PreferenceStore::current().getInt(kLastLevelKey, 0) == 0) co_return;
    // With no active item in the bar a token would have nothing to offer.
    ItemBar* bar = ItemBar::instance.get();
    if (!bar || bar->activeItemKeys.empty()) co_return;
    // The template, the top bar and the game state are checked after this wait because they can
    // change during it.
    co_await wait::seconds(0.5f);
    // A game that ended meanwhile gets no token.
    if (!adTokenTemplate || !topBar || GameClock::gameEnded()) co_return;
    GameObject* token = Engine::get().instantiate(*adTokenTemplate, &topBar->transform());
    if (!token) co_return;
    float x = Random::range(-200.0f, 200.0f);
    float y = topBar->transform().position().y;
    if (auto* rect = token->getComponent<RectTransform>()) rect->anchoredPosition = {x, y + 50};
    if (auto* button = token->getComponent<Button>()) {
        Ref<GameObject> self(token);
        // An offer linked to this dropper wins over the global instance; the choice is made at the
        // drop, not at the tap.
        Ref<RewardedAdOffer> ads = rewardedOffer ? rewardedOffer : RewardedAdOffer::instance;
        button->addListener([self, ads] {
            if (RewardedAdOffer* r = ads.get()) r->advertClicked(self.get());
        });
    }
}

void AdTokenDropper::awardTokenItem() {
    if (ItemBar* bar = ItemBar::instance.get()) bar->startRoutine("grantItem");
}

}  // namespace zs
