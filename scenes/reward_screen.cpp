#include "scenes/reward_screen.h"

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"
#include "scenes/scene_objects.h"
#include "services/reward_screen.h"
#include "services/rewarded_ad_offer.h"

namespace zs {

namespace {

GameObject* child(GameObject* parent, const char* name) {
    Transform* t = parent ? parent->transform().find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

Text* textOf(GameObject* parent, const char* name) {
    GameObject* o = child(parent, name);
    return o ? o->getComponent<Text>() : nullptr;
}

// The offer panel's parts and the award panel's doubled choice, linked.
void linkOfferParts(RewardedAdOffer* offer) {
    GameObject* panel = offer->offerPanel.get();
    offer->offerTitle = Ref<Text>(textOf(panel, "AdPanelTitle"));
    offer->offerButtonLabel = Ref<Text>(textOf(child(panel, "WatchButton"), "WatchButtonLabel"));
    offer->offerAdvertIcon = Ref<GameObject>(child(panel, "AdIcon"));
    GameObject* card = Engine::get().find("AwardChoice2", true);
    if (!card) return;
    offer->doubleAwardBadge = Ref<GameObject>(child(card, "AdDouble"));
    // Under the card, on the award panel.
    Text* label = text("DoubleAwardLabel", card->transform().parent()->gameObject(), {320, 78}, "",
                       22, {}, {176, 34});
    label->gameObject()->setActive(false);
    offer->doubleAwardLabel = Ref<Text>(label);
}

// A dimmed full screen that takes the tap to close, with the reward's panel
// on it; a world blocker keeps the pieces out of reach while it is up. Made
// last on the play canvas, it is drawn over the play interface; the panel
// that offered the reward has closed when it shows.
GameObject* rewardPanel(GameObject* canvasObject, RewardScreen* screen) {
    Button* dim = pictureButton("RewardScreen", canvasObject, {240, 400}, {480, 800},
                                "Sprites/UI/Common/dim");
    dim->bind(screen, "closeReward");
    GameObject* panel = dim->gameObject();
    image("RewardPanel", panel, {240, 420}, {400, 280}, "Sprites/UI/Panels/panel_small",
          Taps::PassThrough);
    Image* picture = image("RewardPicture", panel, {240, 480}, {110, 110}, "", Taps::PassThrough);
    Text* line = text("RewardText", panel, {240, 390}, "", 28, {}, {360, 70});
    text("RewardTapToClose", panel, {240, 325}, "Tap to close", 20, {}, {300, 30});
    auto* blocker = object("RewardBlocker", panel)->addComponent<BoxCollider2D>();
    blocker->size = {20, 20};
    blocker->transform().setPosition({0, 0, -6});
    // Point queries take the highest sorting order first.
    auto* layer = blocker->gameObject()->addComponent<SpriteRenderer>();
    layer->sortingOrder = 1000;
    layer->enabled = false;
    screen->message = Ref<Text>(line);
    screen->picture = Ref<Image>(picture);
    panel->setActive(false);
    return panel;
}

}  // namespace

void buildRewardScreen() {
    auto* offer = Engine::get().findObjectOfType<RewardedAdOffer>(true);
    GameObject* canvasObject = Engine::get().find("PlayCanvas", true);
    if (!offer || !offer->offerPanel || !canvasObject) return;
    linkOfferParts(offer);
    // The screen's behaviour sits beside the offer, so that closing the panel
    // does not end the routine that closes it.
    auto* screen = offer->gameObject()->addComponent<RewardScreen>();
    screen->panel = Ref<GameObject>(rewardPanel(canvasObject, screen));
    offer->rewardScreen = Ref<RewardScreen>(screen);
}

}  // namespace zs
