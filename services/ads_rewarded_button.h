#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/services/ads.h"

namespace zs {

class AdsInitializer;

// The play scene's rewarded advert: loads one advert once the service is
// ready, shows it when the player asks (the doubled round award or the item
// of an advert token), and hands out the reward after a completed view
// while the panel that offered it is showing.
class RewardedAdsButton : public BehaviourT<RewardedAdsButton>, public AdsListener {
public:
    // What the next completed advert pays for, and what was earned.
    enum Award : int { NONE = 0, DOUBLE_AWARD = 1, TOKEN_ITEM = 2 };

    static inline Ref<RewardedAdsButton> instance;

    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOsAdUnitId = "Rewarded_iOS";
    std::string _adUnitId;
    int isAwardAds = NONE;
    int awardbool = NONE;
    Ref<AdsInitializer> Ads;
    Ref<GameObject> AdsUI;

    void Awake() override;
    void Start() override;
    void Update() override;

    void LoadAd();
    void ShowAd();
    // The click of an advert token (`ads`) or of the award panel's advert
    // button, told apart by the selected interface object's name.
    void WhitchAds(GameObject* ads);
    void AdsUiClose();

    // Index of the item bar icon (NewLevelManage::iconSubSprite) of an item
    // type name ("chuizi", "shuxiang", ...); -1 for an unknown name.
    static int iconIndexOf(const std::string& itemName);

    void onAdFailedToLoad(const std::string& unitId, AdsError error,
                          const std::string& message) override;
    void onShowComplete(const std::string& unitId, AdsCompletion state) override;
    void onShowFailure(const std::string& unitId, AdsError error,
                       const std::string& message) override;

private:
    void bindNames() override;
    Routine LoadWhenReady();
    void OfferTokenItem(GameObject* token);
};

}  // namespace zs
