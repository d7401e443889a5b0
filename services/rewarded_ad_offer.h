#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/services/ads.h"
#include "session/stored_names.h"

namespace zs {

class AdSetup;

// The play scene's rewarded advert: loads one advert once the service is
// ready, shows it when the player asks (the doubled round award or the item
// of an advert token), and hands out the reward after a completed view
// while the panel that offered it is showing.
class RewardedAdOffer : public BehaviourT<RewardedAdOffer>, public AdsListener {
public:
    // What the next completed advert pays for, and what was earned.
    enum Award : int { None = 0, DoubleAward = 1, TokenItem = 2 };

    static inline Ref<RewardedAdOffer> instance;

    std::string androidAdUnitId = kAndroidAdUnit;
    std::string iOsAdUnitId = kIOsAdUnit;
    std::string adUnitId;
    int pendingAward = None;
    int earnedAward = None;
    Ref<AdSetup> adSetup;
    Ref<GameObject> offerPanel;

    void Awake() override;
    void Start() override;
    void Update() override;

    void loadAd();
    void showAd();
    // The click of an advert token (`token`) or of the award panel's advert
    // button, told apart by the selected interface object's name.
    void advertClicked(GameObject* token);
    void closeOffer();

    // Index of the item bar icon (LevelSetup::itemIcons) of an item
    // type name ("chuizi", "shuxiang", ...); -1 for an unknown name.
    static int iconIndexOf(const std::string& itemName);

    void onAdFailedToLoad(const std::string& unitId, AdsError error,
                          const std::string& message) override;
    void onShowComplete(const std::string& unitId, AdsCompletion state) override;
    void onShowFailure(const std::string& unitId, AdsError error,
                       const std::string& message) override;

private:
    void bindNames() override;
    Routine loadWhenReady();
    void offerTokenItem(GameObject* token);
};

}  // namespace zs
