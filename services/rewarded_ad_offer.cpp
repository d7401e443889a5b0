/*
 * Carries a rewarded offer from the player's tap to the hand-out. The tap sets pendingAward; a
 * completed advert, or showAd itself when the provider plays none, copies it to earnedAward, and
 * Update pays that out once a panel is open. Keeping the two values apart means that asking for an
 * advert pays nothing by itself. A token's item is drawn when its offer opens, and the offer's
 * texts, its icon and the confirmation all work from that one drawn index.
 */
#include "services/rewarded_ad_offer.h"

#include "items/item_bar.h"
#include "modes/classic_rounds.h"
#include "modes/level_setup.h"
#include "platform/core/log.h"
#include "platform/services/application.h"
#include "platform/services/random.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "services/ad_setup.h"
#include "services/ad_token_dropper.h"
#include "services/advert_offers.h"
#include "services/reward_screen.h"
#include "session/action_log.h"
#include "session/stored_names.h"

namespace zs {

namespace {

bool isActive(const Ref<GameObject>& o) {
    return o && o->activeSelf();
}

GameObject* awardPanel() {
    LevelSetup* levelSetup = LevelSetup::instance.get();
    return levelSetup ? levelSetup->awardPanel.get() : nullptr;
}

// The stored name of the item an advert token gives; empty before one is drawn.
std::string rewardItemKey() {
    // The index is checked against the current list of active items, so an undrawn or outdated one
    // gives an empty key instead of reading past the end.
    ItemBar* bar = ItemBar::instance.get();
    if (!bar || bar->rewardItemIndex < 0 ||
        bar->rewardItemIndex >= static_cast<int>(bar->activeItemKeys.size()))
        return {};
    return bar->activeItemKeys[static_cast<size_t>(bar->rewardItemIndex)];
}

}  // namespace

void RewardedAdOffer::Awake() {
    instance = Ref<RewardedAdOffer>(this);
    // Set in Awake because loading, showing and the check in onShowComplete all use this id, and
    // Start already sets the loading going.
    adUnitId = Application::isIPhone() ? iOsAdUnitId : androidAdUnitId;
}

void RewardedAdOffer::Start() {
    // Worded for the provider in use from the start.
    refreshOffer();
    labelDoubleAward();
    startRoutine(loadWhenReady());
}

void RewardedAdOffer::bindNames() {
    bindMethod("showAd", [this] { showAd(); });
    bindMethod("closeOffer", [this] { closeOffer(); });
    bindOperation("advertClicked", [this](const Arg&) { advertClicked(nullptr); });
}

Routine RewardedAdOffer::loadWhenReady() {
    co_await wait::until([this] {
        // Looked up anew at each check, so a setup object that appears after this routine has
        // started is still found. The adSetup field goes before the shared instance.
        AdSetup* init = adSetup ? adSetup.get() : AdSetup::instance.get();
        return init && init->serviceReady;
    });
    loadAd();
}

void RewardedAdOffer::loadAd() {
    Log::debug("advert: loading " + adUnitId);
    zs::Ads::service().load(adUnitId, this);
}

void RewardedAdOffer::showAd() {
    // With real adverts pendingAward stays set during the view; onShowComplete turns it into the
    // earned award.
    if (playsAdverts()) {
        zs::Ads::service().show(adUnitId, this);
        return;
    }
    // No advert to watch: the reward is handed out now (Update, while its
    // panel shows) and the reward screen says what it was.
    if (pendingAward != DoubleAward && pendingAward != TokenItem) return;
    // Emptying pendingAward makes a repeated showAd return above, so one accepted offer is paid
    // once.
    earnedAward = pendingAward;
    pendingAward = None;
    confirmDue_ = true;
}

bool RewardedAdOffer::playsAdverts() {
    return zs::Ads::service().playsAdverts();
}

void RewardedAdOffer::refreshOffer() {
    const std::string key = rewardItemKey();
    AdvertOfferTexts texts = tokenOfferTexts(key, playsAdverts());
    if (offerTitle) offerTitle->text = texts.title;
    if (offerButtonLabel) offerButtonLabel->text = texts.button;
    if (offerAdvertIcon) offerAdvertIcon->setActive(playsAdverts());
    // The icon of the item that will be granted: the active items are a
    // subset of the bar, so the icon is found by the item's name. Without
    // the advert picture beside it, it takes the middle of the panel.
    LevelSetup* levelSetup = LevelSetup::instance.get();
    AdTokenDropper* tokens = AdTokenDropper::instance.get();
    Image* itemIcon = tokens ? tokens->offerItemIcon.get() : nullptr;
    // The texts are already in place here; only the picture and its position need the icon.
    if (!itemIcon) return;
    // Example: with only the rocket and the hourglass active, a draw of 1 means the hourglass,
    // whose picture is number 4 in itemIcons, not number 1.
    int icon = iconIndexOf(key);
    if (levelSetup && icon >= 0 && icon < static_cast<int>(levelSetup->itemIcons.size()))
        itemIcon->sprite = levelSetup->itemIcons[static_cast<size_t>(icon)];
    auto* rect = itemIcon->gameObject()->getComponent<RectTransform>();
    auto* panelRect = offerPanel ? offerPanel->getComponent<RectTransform>() : nullptr;
    // Half the width is the middle counted from the panel's left edge: a width of 400 gives 200.
    // When adverts play, the position is left as the scene has it.
    if (!playsAdverts() && rect && panelRect) rect->anchoredPosition.x = panelRect->sizeDelta.x / 2;
}

void RewardedAdOffer::labelDoubleAward() {
    AdvertOfferTexts texts = doubleAwardTexts(playsAdverts());
    if (doubleAwardLabel) {
        doubleAwardLabel->text = texts.title;
        // The title is empty when adverts play, so the award panel shows either this label or the
        // advert badge below, not both.
        doubleAwardLabel->gameObject()->setActive(!texts.title.empty());
    }
    if (doubleAwardBadge) doubleAwardBadge->setActive(playsAdverts());
}

void RewardedAdOffer::confirmReward(int award) {
    RewardScreen* screen = rewardScreen ? rewardScreen.get() : RewardScreen::instance.get();
    if (!screen) return;
    if (award == TokenItem) {
        AdTokenDropper* tokens = AdTokenDropper::instance.get();
        // The texts are asked for with false because confirmDue_ is set only when no advert was
        // played; with true the reward line would come back empty.
        screen->show(tokenOfferTexts(rewardItemKey(), false).reward,
                     tokens && tokens->offerItemIcon ? tokens->offerItemIcon->sprite : nullptr);
    } else if (award == DoubleAward) {
        ClassicRounds* rounds = ClassicRounds::instance.get();
        Image* icon = rounds && rounds->awardChoiceIcon2
                          ? rounds->awardChoiceIcon2->getComponent<Image>()
                          : nullptr;
        screen->show(doubleAwardTexts(false).reward, icon ? icon->sprite : nullptr);
    }
}

// --- the offers ---

void RewardedAdOffer::advertClicked(GameObject* token) {
    // The bound operation passes no token, so the choice rests on the selected object's name. With
    // nothing selected the name is empty and the last branch clears the pending award.
    GameObject* selected = EventSystem::currentSelectedGameObject();
    std::string name = selected ? selected->name : std::string();
    if (name == "AdToken(Clone)") {
        offerTokenItem(token);
    } else if (name == "Button") {
        // Must be set before showAd, which without adverts reads it at once and returns when it is
        // None.
        pendingAward = DoubleAward;
        showAd();
    } else {
        pendingAward = None;
        Log::debug("advert offer: the tapped button offers nothing");
    }
}

void RewardedAdOffer::offerTokenItem(GameObject* token) {
    ItemBar* bar = ItemBar::instance.get();
    // The token is used up by the tap even when no offer follows.
    if (token) Engine::get().destroy(token);
    // Without an active item the token has nothing to offer.
    if (!bar || bar->activeItemKeys.empty()) {
        pendingAward = None;
        return;
    }
    pendingAward = TokenItem;
    // The draw must come before refreshOffer, which words the offer and picks the icon from this
    // index. The check above ensures that there is at least one item to draw from.
    bar->rewardItemIndex = Random::range(0, static_cast<int>(bar->activeItemKeys.size()));
    ActionLog::report(kAdEvent, {{kAdAwardField, "yes"}});
    refreshOffer();
    if (offerPanel) offerPanel->setActive(true);
}

int RewardedAdOffer::iconIndexOf(const std::string& itemName) {
    // The item bar order: hammer, column bomb, row lightning, rocket, hourglass.
    static const char* const order[] = {kHammerCountKey, kColumnBombCountKey, kRowLightningCountKey,
                                        kRocketCountKey, kHourglassCountKey};
    for (int i = 0; i < 5; ++i)
        if (itemName == order[i]) return i;
    return -1;
}

void RewardedAdOffer::closeOffer() {
    if (offerPanel) offerPanel->setActive(false);
    ActionLog::report(kAdEvent, {{kAdRefusedField, "turnoff"}});
}

// --- the hand-out ---

void RewardedAdOffer::Update() {
    GameObject* award = awardPanel();
    // An earned award waits while both panels are closed and is paid on the first update that
    // finds either one open; confirmDue_ waits with it.
    if (!isActive(offerPanel) && !(award && award->activeSelf())) return;
    // The confirmation comes before the hand-out, while earnedAward still names the award; the
    // branches below clear it.
    if (confirmDue_ && earnedAward != None) confirmReward(earnedAward);
    // Cleared so that a later award earned by watching an advert does not bring up the reward
    // screen.
    confirmDue_ = false;
    if (earnedAward == TokenItem) {
        if (AdTokenDropper* tokens = AdTokenDropper::instance.get()) tokens->awardTokenItem();
        if (offerPanel) offerPanel->setActive(false);
        // Without this reset every further update with an open panel would pay the item again.
        earnedAward = None;
    } else if (earnedAward == DoubleAward) {
        if (ClassicRounds* rounds = ClassicRounds::instance.get()) {
            rounds->giveAwardItem(true);
            rounds->awardPanelOpen = false;
        }
        if (award) award->setActive(false);
        earnedAward = None;
    }
}

// --- service results ---

void RewardedAdOffer::onAdFailedToLoad(const std::string& unitId, AdsError error,
                                       const std::string& message) {
    Log::info("Error loading Ad Unit " + unitId + ": " + std::string(adsErrorName(error)) + " - " +
              message);
}

void RewardedAdOffer::onShowComplete(const std::string& unitId, AdsCompletion state) {
    if (unitId != adUnitId || state != AdsCompletion::Completed) {
        Log::debug("advert: the show failed");
        // The advert was used up all the same: load the next one, so that a
        // later completed view can still pay for the request.
        if (unitId == adUnitId) loadAd();
        return;
    }
    Log::debug("advert: the show is complete");
    // A completed view with nothing pending leaves earnedAward alone, so an award still waiting
    // for its panel is not lost.
    if (pendingAward == DoubleAward || pendingAward == TokenItem) earnedAward = pendingAward;
    loadAd();
    pendingAward = None;
}

void RewardedAdOffer::onShowFailure(const std::string& unitId, AdsError error,
                                    const std::string& message) {
    Log::info("Error showing Ad Unit " + unitId + ": " + std::string(adsErrorName(error)) + " - " +
              message);
}

}  // namespace zs
