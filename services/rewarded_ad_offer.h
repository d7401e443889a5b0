#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/services/ads.h"
#include "session/stored_names.h"

namespace zs {

class AdSetup;
class RewardScreen;
class Text;

// The play scene's rewarded advert: loads one advert once the service is
// ready, shows it when the player asks (the doubled round award or the item
// of an advert token), and hands out the reward after a completed view
// while the panel that offered it is showing. With the local provider, which
// plays no adverts, it never pretends: the offers name the reward, taking
// one hands it out at once and the reward screen says what was given.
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
    // The token offer panel's heading, button label and advert picture; the
    // award panel's label and advert badge on the doubled choice; the screen
    // that confirms a reward handed out without an advert.
    Ref<Text> offerTitle;
    Ref<Text> offerButtonLabel;
    Ref<GameObject> offerAdvertIcon;
    Ref<Text> doubleAwardLabel;
    Ref<GameObject> doubleAwardBadge;
    Ref<RewardScreen> rewardScreen;

    void Awake() override;
    void Start() override;
    void Update() override;

    void loadAd();
    // Shows the advert, or with the local provider hands the reward out.
    void showAd();
    // Whether the installed provider plays real adverts.
    static bool playsAdverts();
    // The token offer's texts for the item it gives (ItemBar::rewardItemIndex)
    // and the award panel's for the doubled choice, for the provider in use.
    void refreshOffer();
    void labelDoubleAward();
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
    // The reward screen's line and picture for `award`, about to be handed out.
    void confirmReward(int award);
    // Set when a reward was handed out without an advert: the screen follows.
    bool confirmDue_ = false;
};

}  // namespace zs
