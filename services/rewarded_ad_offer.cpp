#include "services/rewarded_ad_offer.h"

#include "items/item_bar.h"
#include "modes/classic_rounds.h"
#include "modes/level_setup.h"
#include "platform/core/log.h"
#include "platform/services/application.h"
#include "platform/services/random.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "services/ad_setup.h"
#include "services/ad_token_dropper.h"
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

}  // namespace

void RewardedAdOffer::Awake() {
    instance = Ref<RewardedAdOffer>(this);
    adUnitId = Application::isIPhone() ? iOsAdUnitId : androidAdUnitId;
}

void RewardedAdOffer::Start() {
    startRoutine(loadWhenReady());
}

void RewardedAdOffer::bindNames() {
    bindMethod("showAd", [this] { showAd(); });
    bindMethod("closeOffer", [this] { closeOffer(); });
    bindOperation("advertClicked", [this](const Arg&) { advertClicked(nullptr); });
}

Routine RewardedAdOffer::loadWhenReady() {
    co_await wait::until([this] {
        AdSetup* init = adSetup ? adSetup.get() : AdSetup::instance.get();
        return init && init->serviceReady;
    });
    loadAd();
}

void RewardedAdOffer::loadAd() {
    Log::debug("Loading Ad: " + adUnitId);
    zs::Ads::service().load(adUnitId, this);
}

void RewardedAdOffer::showAd() {
    zs::Ads::service().show(adUnitId, this);
}

// --- the offers ---

void RewardedAdOffer::advertClicked(GameObject* token) {
    GameObject* selected = EventSystem::currentSelectedGameObject();
    std::string name = selected ? selected->name : std::string();
    if (name == "AdToken(Clone)") {
        offerTokenItem(token);
    } else if (name == "Button") {
        pendingAward = DoubleAward;
        showAd();
    } else {
        pendingAward = None;
        Log::debug("NO");
    }
}

void RewardedAdOffer::offerTokenItem(GameObject* token) {
    ItemBar* bar = ItemBar::instance.get();
    if (token) Engine::get().destroy(token);
    // Without an active item the token has nothing to offer.
    if (!bar || bar->activeItemKeys.empty()) {
        pendingAward = None;
        return;
    }
    pendingAward = TokenItem;
    bar->rewardItemIndex = Random::range(0, static_cast<int>(bar->activeItemKeys.size()));
    // The icon of the item that will be granted: the active items are a
    // subset of the bar, so the icon is found by the item's name.
    LevelSetup* levelSetup = LevelSetup::instance.get();
    AdTokenDropper* tokens = AdTokenDropper::instance.get();
    int icon = iconIndexOf(bar->activeItemKeys[static_cast<size_t>(bar->rewardItemIndex)]);
    if (tokens && tokens->offerItemIcon && levelSetup && icon >= 0 &&
        icon < static_cast<int>(levelSetup->itemIcons.size()))
        tokens->offerItemIcon->sprite = levelSetup->itemIcons[static_cast<size_t>(icon)];
    ActionLog::report(kAdEvent, {{kAdAwardField, "yes"}});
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
    if (!isActive(offerPanel) && !(award && award->activeSelf())) return;
    if (earnedAward == TokenItem) {
        if (AdTokenDropper* tokens = AdTokenDropper::instance.get()) tokens->awardTokenItem();
        if (offerPanel) offerPanel->setActive(false);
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
        Log::debug("Fail");
        // The advert was used up all the same: load the next one, so that a
        // later completed view can still pay for the request.
        if (unitId == adUnitId) loadAd();
        return;
    }
    Log::debug("Ads Show Complete");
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
