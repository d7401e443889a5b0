#pragma once

#include "platform/engine/engine.h"

namespace zs {

class Image;
class RewardedAdOffer;

// The play scene's advert tokens: a token drops from the top bar once a
// minute of play and whenever the combo reaches three; tapping it offers an
// item for an advert view, granted after a completed view. One per play
// scene, on the turn controller's object.
class AdTokenDropper : public BehaviourT<AdTokenDropper> {
public:
    static inline Ref<AdTokenDropper> instance;
    // Seconds of play between two timed drops.
    static constexpr float kDropInterval = 60;

    // The token template and the interface object tokens drop from, the
    // advert offer, the offer panel's item icon.
    Ref<GameObject> adTokenTemplate;
    Ref<GameObject> topBar;
    Ref<RewardedAdOffer> rewardedOffer;
    Ref<Image> offerItemIcon;
    // Seconds since the last drop.
    float adTokenTimer = 0;
    // Advert-token drops started so far (tests and the scenario dump).
    int adTokenDrops = 0;

    void Awake() override;
    void OnDestroy() override;

    Routine dropAdToken();
    // Grants the item of an advert token after a completed view.
    void awardTokenItem();

private:
    // The timed drop, stepped once a frame by the turn controller.
    void tick();
    // A drop now, and the timer starts over.
    void dropNow();
};

}  // namespace zs
