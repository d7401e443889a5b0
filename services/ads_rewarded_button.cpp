/*
 * Runs a rewarded advert from loading to hand-out. Loading waits for the initialiser; a tap then
 * stores the kind of award at stake in isAwardAds. A completed view copies that kind to awardbool,
 * and Update pays it out while the offer or award panel is active. Keeping the two values apart
 * means that choosing an advert alone never pays.
 */
#include "services/ads_rewarded_button.h"

#include "modes/jingdian_mode.h"
#include "modes/new_level_manage.h"
#include "platform/core/log.h"
#include "platform/services/application.h"
#include "platform/services/random.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "play/game_controller.h"
#include "services/ads_initializer.h"
#include "services/record_player_actions.h"

namespace zs {

namespace {

bool isActive(const Ref<GameObject>& o) {
    return o && o->activeSelf();
}

// Null when either the level manager or its panel is absent, which callers must check.
GameObject* awardPanel() {
    NewLevelManage* nl = NewLevelManage::instance.get();
    return nl ? nl->AwardUI.get() : nullptr;
}

}  // namespace

void RewardedAdsButton::Awake() {
    instance = Ref<RewardedAdsButton>(this);
    // Chosen in Awake because the loading routine begun in Start uses the id.
    _adUnitId = Application::isIPhone() ? _iOsAdUnitId : _androidAdUnitId;
}

void RewardedAdsButton::Start() {
    startRoutine(LoadWhenReady());
}

void RewardedAdsButton::bindNames() {
    bindMethod("ShowAd", [this] { ShowAd(); });
    bindMethod("AdsUiClose", [this] { AdsUiClose(); });
    bindOperation("WhitchAds", [this](const Arg&) { WhitchAds(nullptr); });
}

Routine RewardedAdsButton::LoadWhenReady() {
    co_await wait::until([this] {
        // Looked up anew at each check, so an initialiser that appears later is still found; a
        // linked one comes before the global instance.
        AdsInitializer* init = Ads ? Ads.get() : AdsInitializer::instance.get();
        return init && init->isAdsReady;
    });
    LoadAd();
}

void RewardedAdsButton::LoadAd() {
    Log::info("Loading Ad: " + _adUnitId);
    zs::Ads::service().load(_adUnitId, this);
}

void RewardedAdsButton::ShowAd() {
    zs::Ads::service().show(_adUnitId, this);
}

// --- the offers ---

void RewardedAdsButton::WhitchAds(GameObject* ads) {
    // The selected object's exact name decides the offer, so renaming either object changes the
    // branch taken. With nothing selected the name is empty and no award is at stake.
    GameObject* selected = EventSystem::currentSelectedGameObject();
    std::string name = selected ? selected->name : std::string();
    if (name == "AdsInClassic(Clone)") {
        OfferTokenItem(ads);
    } else if (name == "Button") {
        // Set before the advert is shown, because onShowComplete reads it to know what was earned.
        isAwardAds = DOUBLE_AWARD;
        ShowAd();
    } else {
        isAwardAds = NONE;
        Log::info("NO");
    }
}

void RewardedAdsButton::OfferTokenItem(GameObject* token) {
    GameController* gc = GameController::action.get();
    // Removed before the checks, so the token goes even when there is no item to offer.
    if (token) Engine::get().destroy(token);
    // Without an active item the token has nothing to offer.
    if (!gc || gc->ItemsName.empty()) {
        isAwardAds = NONE;
        return;
    }
    // No advert is shown yet: this only notes the award and opens the offer panel.
    isAwardAds = TOKEN_ITEM;
    gc->RandomIcon = Random::range(0, static_cast<int>(gc->ItemsName.size()));
    // The icon of the item that will be granted: the active items are a
    // subset of the bar, so the icon is found by the item's name.
    NewLevelManage* nl = NewLevelManage::instance.get();
    // With rocket and hourglass active and RandomIcon 1, the name is "shuaxing" and the icon index
    // is 4; using 1 directly would show the column bomb.
    int icon = iconIndexOf(gc->ItemsName[static_cast<size_t>(gc->RandomIcon)]);
    // An unknown item gives -1 and fails this check, so the panel keeps the picture it had.
    if (gc->AdsTipsIcon && nl && icon >= 0 && icon < static_cast<int>(nl->iconSubSprite.size()))
        gc->AdsTipsIcon->sprite = nl->iconSubSprite[static_cast<size_t>(icon)];
    RecordPlayerActions::RecordOperationSequence("Ads", {{"Award", "yes"}});
    if (AdsUI) AdsUI->setActive(true);
}

int RewardedAdsButton::iconIndexOf(const std::string& itemName) {
    // The item bar order: hammer, column bomb, row lightning, rocket, hourglass.
    static const char* const order[] = {"chuizi", "shuxiang", "hengxiang", "huojian", "shuaxing"};
    for (int i = 0; i < 5; ++i)
        if (itemName == order[i]) return i;
    return -1;
}

void RewardedAdsButton::AdsUiClose() {
    if (AdsUI) AdsUI->setActive(false);
    // Recorded as a refusal, which is why Update hides the panel itself after a paid view instead
    // of calling this method.
    RecordPlayerActions::RecordOperationSequence("Ads", {{"refuseAds", "turnoff"}});
}

// --- the hand-out ---

void RewardedAdsButton::Update() {
    GameObject* award = awardPanel();
    // With neither panel active nothing is paid, but awardbool is kept, so an earned award waits
    // until one of them is active.
    if (!isActive(AdsUI) && !(award && award->activeSelf())) return;
    if (awardbool == TOKEN_ITEM) {
        if (GameController* gc = GameController::action.get()) gc->AdditionAward();
        if (AdsUI) AdsUI->setActive(false);
        // Cleared in the same frame as the payment; otherwise the item would be granted again on
        // each frame with a panel active.
        awardbool = NONE;
    } else if (awardbool == DOUBLE_AWARD) {
        // Without this mode object no items are given, yet the panel still closes and the award is
        // cleared.
        if (JingdianMode* jd = JingdianMode::Jingdian.get()) {
            jd->GiveAwardItem(true);
            jd->onAwardUI = false;
        }
        if (award) award->setActive(false);
        awardbool = NONE;
    }
}

// --- service results ---

void RewardedAdsButton::onAdFailedToLoad(const std::string& unitId, AdsError error,
                                         const std::string& message) {
    Log::info("Error loading Ad Unit " + unitId + ": " + std::string(adsErrorName(error)) + " - " +
              message);
}

void RewardedAdsButton::onShowComplete(const std::string& unitId, AdsCompletion state) {
    // Both tests must pass for an award: a result for another unit or a view that was not
    // completed pays nothing. isAwardAds is left as it is, so the request stays open.
    if (unitId != _adUnitId || state != AdsCompletion::Completed) {
        Log::info("Fail");
        // The advert was used up all the same: load the next one, so that a
        // later completed view can still pay for the request.
        if (unitId == _adUnitId) LoadAd();
        return;
    }
    Log::info("Ads Show Complete");
    // Only the two known kinds are passed on; with NONE at stake awardbool keeps its value, so an
    // award not yet handed out is not lost.
    if (isAwardAds == DOUBLE_AWARD || isAwardAds == TOKEN_ITEM) awardbool = isAwardAds;
    LoadAd();
    // Closes the request, so a further completed view pays nothing until a new offer is chosen.
    isAwardAds = NONE;
}

void RewardedAdsButton::onShowFailure(const std::string& unitId, AdsError error,
                                      const std::string& message) {
    Log::info("Error showing Ad Unit " + unitId + ": " + std::string(adsErrorName(error)) + " - " +
              message);
}

}  // namespace zs
