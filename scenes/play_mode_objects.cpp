#include "scenes/play_mode_objects.h"

#include <string>

#include "board/jewel_spawner.h"
#include "items/enchant.h"
#include "items/item_obj.h"
#include "modes/game_to_win.h"
#include "modes/jingdian_mode.h"
#include "modes/new_level_manage.h"
#include "modes/player_info.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "presentation/jewel_die_effect.h"
#include "presentation/set_background.h"
#include "presentation/star_move.h"
#include "scenes/scene_objects.h"
#include "services/ads_rewarded_button.h"
#include "services/record_player_actions.h"

namespace zs {

namespace {

SpriteRef sprite(const std::string& path) {
    return ResourceStore::shared().loadSprite(path);
}

Image* image(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
             const std::string& path) {
    auto* i = uiObject(name, parent, at, size)->addComponent<Image>();
    if (!path.empty()) i->sprite = sprite(path);
    return i;
}

Text* text(const std::string& name, GameObject* parent, Vec2 at, const std::string& value,
           int size) {
    auto* t = uiObject(name, parent, at, {200, 40})->addComponent<Text>();
    t->text = value;
    t->fontSize = size;
    t->hasOutline = true;
    return t;
}

GameObject* spriteObject(const std::string& name, GameObject* parent, const std::string& path,
                         int order) {
    GameObject* o = object(name, parent);
    auto* r = o->addComponent<SpriteRenderer>();
    if (!path.empty()) r->sprite = sprite(path);
    r->sortingOrder = order;
    return o;
}

GameObject* canvas() {
    if (GameObject* c = Engine::get().find("PlayCanvas", true)) return c;
    GameObject* c = object("PlayCanvas", nullptr);
    c->addComponent<Canvas>()->sortingOrder = 10;
    c->addComponent<RectTransform>()->sizeDelta = {480, 800};
    return c;
}

// Interface objects are drawn from their rectangles; pieces that fly to one
// (goal icons, the bonus frame) and beams from one (the award frame) use its
// world position, so it is put at the world point under the rectangle.
void placeAtRect(GameObject* o) {
    auto* rt = o->getComponent<RectTransform>();
    Camera* cam = Camera::main();
    if (!rt || !cam) return;
    Rect r = rt->screenRect();
    Vec3 w = cam->screenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    o->transform().setPosition({w.x, w.y, 0});
}

template <class T>
T* findOrAdd(const char* name) {
    if (T* t = Engine::get().findObjectOfType<T>(true)) return t;
    return object(name, nullptr)->addComponent<T>();
}

void buildTemplates(NewLevelManage* nl) {
    GameObject* root = object("ModeTemplates", nullptr);
    root->setActive(false);
    const char* hits[] = {"0_crate_burst", "1_brace_break", "2_iron_off", "3_chain_snap",
                          "4_ice_chip"};
    for (const char* hit : hits)
        nl->cellAnimations.push_back(Ref<GameObject>(spriteObject(
            std::string("Hit_") + hit, root, std::string("Sprites/Cells/Hit/") + hit + "_0", 4)));
    // The animal inside the ice: drawn under the ice face of the piece.
    GameObject* freeze = object("FreezeAni", root);
    spriteObject("render", freeze, "", 1);
    spriteObject("frost", freeze, "Sprites/Cells/FreezeAni/frost", 1);
    nl->FreezeAni = Ref<GameObject>(freeze);
    GameObject* dieEffect = spriteObject("JewelDieEffect", root, "", 30);
    dieEffect->addComponent<JewelDieEffect>();
    nl->jewelDieEffect = Ref<GameObject>(dieEffect);
}

void buildGoalPanel(NewLevelManage* nl, GameObject* canvasObj) {
    // Between the top bar (y 720 and up) and the board's top edge (y 585).
    GameObject* panel = uiObject("Conditions", canvasObj, {240, 650}, {470, 130});
    panel->addComponent<Image>()->sprite = sprite("Sprites/UI/Play/goal_panel");
    for (int i = 1; i <= 5; ++i) {
        GameObject* slot =
            uiObject("Goal" + std::to_string(i), panel, {55.0f + 90.0f * (i - 1), 65}, {90, 110});
        slot->addComponent<Image>()->sprite = sprite("Sprites/UI/Play/goal_slot");
        placeAtRect(image("Image", slot, {45, 60}, {66, 66}, "")->gameObject());
        text("Text", slot, {45, 14}, "0/0", 20);
        Image* full = image("Full", slot, {76, 96}, {44, 44}, "Sprites/UI/Play/goal_done");
        full->gameObject()->setActive(false);
        auto* goal = slot->addComponent<GameToWin>();
        goal->conditionInt = i;
        goal->AniFull = Ref<Image>(full);
        nl->conditionsAll.push_back(Ref<GameToWin>(goal));
    }
    nl->conditions = Ref<GameObject>(panel);
    if (GameController* gc = Engine::get().findObjectOfType<GameController>(true))
        gc->Conditions = Ref<GameObject>(panel);
}

void buildClassicPanel(JingdianMode* jd, NewLevelManage* nl, GameObject* canvasObj) {
    GameObject* panel = Engine::get().find("jingdian", true);
    if (!panel) panel = Engine::get().find("ClassicPanel", true);
    if (!panel) panel = uiObject("jingdian", canvasObj, {240, 700}, {480, 60});
    nl->jingdian = Ref<GameObject>(panel);

    if (!jd->TargetText)
        jd->TargetText = Ref<Text>(text("TargetText", panel, {240, 10}, "550", 20));
    if (!jd->slider) {
        auto* s = uiObject("TargetSlider", panel, {240, -10}, {330, 40})->addComponent<Slider>();
        s->maxValue = JingdianMode::kRoundScore;
        jd->slider = Ref<Slider>(s);
    }
    // The round banner waits off the left edge and crosses the screen at each round.
    Text* wave = text("WaveText", canvasObj, {0, 0}, "Round1", 48);
    auto* waveRect = wave->gameObject()->getComponent<RectTransform>();
    waveRect->anchorMin = waveRect->anchorMax = {0.5f, 0.5f};
    waveRect->anchoredPosition = {-480, 20};
    waveRect->sizeDelta = {440, 120};
    jd->WaveText = Ref<Text>(wave);
    jd->Tips = Ref<Text>(text("Tips", panel, {240, -25}, "1", 22));

    // The animals sit in the white squares of their frames.
    GameObject* bonusFrame = uiObject("BonusFrame", panel, {50, 10}, {100, 104});
    bonusFrame->addComponent<Image>()->sprite = sprite("Sprites/UI/Play/bonus_frame");
    Image* bonus = image("AdditionAni", bonusFrame, {50, 50}, {68, 68}, "");
    placeAtRect(bonus->gameObject());
    jd->AdditionAni = Ref<Image>(bonus);
    jd->AdditionAniTF = Ref<GameObject>(bonus->gameObject());
    GameObject* awardFrame = uiObject("AwardFrame", panel, {430, 10}, {100, 104});
    awardFrame->addComponent<Image>()->sprite = sprite("Sprites/UI/Play/award_frame");
    Image* award = image("AwardItem", awardFrame, {50, 50}, {68, 68}, "");
    placeAtRect(award->gameObject());
    jd->AwardItem = Ref<Image>(award);

    GameObject* fade = uiObject("Fade", canvasObj, {240, 400}, {480, 800});
    fade->addComponent<Image>()->sprite = sprite("Sprites/UI/Common/dim");
    fade->setActive(false);
    jd->Fade = Ref<GameObject>(fade);
    wave->gameObject()->transform().setAsLastSibling();
}

// The item bar under the board: five item buttons (hammer, column bomb, row
// lightning, rocket, hourglass), each with its icon (child 0, whose canvas
// group greys a used-up item) and its count badge (child 1). The icon that
// follows the finger while aiming and the target marker are world pictures
// over the board.
void buildItemButtons(JingdianMode* jd, NewLevelManage* nl, GameObject* canvasObj) {
    GameObject* bar = Engine::get().find("itemxiaohao", true);
    if (!bar) {
        // Under the board (its bottom edge is at y 45).
        bar = uiObject("itemxiaohao", canvasObj, {240, 23}, {470, 46});
        bar->addComponent<Image>()->sprite = sprite("Sprites/UI/Items/item_bar");
    }
    nl->itemxiaohao = Ref<GameObject>(bar);
    if (!nl->shipei2)
        nl->shipei2 = Ref<GameObject>(uiObject("shipei2", canvasObj, {240, 50}, {470, 8}));
    GameObject* redTab = spriteObject("redTab", nullptr, "Sprites/UI/Items/red_tab", 40);
    redTab->transform().setLocalScale({0.7f, 0.7f, 1});
    redTab->setActive(false);
    if (GameController* gc = Engine::get().findObjectOfType<GameController>(true))
        gc->ItemAll = Ref<GameObject>(bar);
    struct Kind {
        const char* icon;
        ItemObj::ItemObjType type;
    };
    const Kind kinds[] = {{"chuiziS", ItemObj::chuizi},
                          {"zhadanS", ItemObj::shuxiang},
                          {"shandianS", ItemObj::hengxiang},
                          {"4", ItemObj::huojian},
                          {"shalouS", ItemObj::shuaxing}};
    Ref<GameObject>* items[] = {&jd->Item1, &jd->Item2, &jd->Item3, &jd->Item4, &jd->Item5};
    for (int i = 0; i < 5; ++i) {
        std::string icon = std::string("Items/") + kinds[i].icon;
        nl->iconSubSprite.push_back(sprite(icon));
        if (!*items[i]) {
            GameObject* button =
                uiObject("Item" + std::to_string(i + 1), bar, {115.0f + 60.0f * i, 23}, {44, 44});
            button->addComponent<Image>()->sprite = sprite("Sprites/UI/Items/item_slot");
            Image* face = image("Icon", button, {22, 22}, {36, 36}, icon);
            face->raycastTarget = false;
            face->gameObject()->addComponent<CanvasGroup>();
            Image* badge =
                image("Count", button, {40, 40}, {20, 20}, "Sprites/UI/Items/count_badge");
            badge->raycastTarget = false;
            Text* count = text("CountText", badge->gameObject(), {10, 10}, "5", 14);
            count->gameObject()->getComponent<RectTransform>()->sizeDelta = {20, 20};

            GameObject* follow = spriteObject("IconSub" + std::to_string(i + 1), nullptr, icon, 41);
            follow->transform().setLocalScale({0.45f, 0.45f, 1});
            follow->setActive(false);
            auto* item = button->addComponent<ItemObj>();
            item->itemObjType = kinds[i].type;
            item->countText = Ref<Text>(count);
            item->iconSub = Ref<GameObject>(follow);
            item->redTab = Ref<GameObject>(redTab);
            *items[i] = Ref<GameObject>(button);
        }
        nl->ItemList.push_back(*items[i]);
    }
}

// The hourglass offer: its answer buttons on the panel of the play controls.
void buildShalouButtons() {
    GameController* gc = Engine::get().findObjectOfType<GameController>(true);
    if (!gc || !gc->ShalouUI) return;
    GameObject* panel = gc->ShalouUI.get();
    if (Transform* title = panel->transform().find("ShalouUITitle"))
        if (Text* t = title->gameObject()->getComponent<Text>()) t->text = "New animals?";
    image("ShalouPicture", panel, {210, 250}, {130, 130}, "Items/shalouS")->raycastTarget = false;
    struct Answer {
        const char* name;
        const char* picture;
        Vec2 at, size;
    };
    for (Answer a :
         {Answer{"UseShalou", "Sprites/UI/Play/btn_use_shalou", {110, 100}, {180, 70}},
          Answer{"DontUseShalou", "Sprites/UI/Play/btn_dont_use_shalou", {310, 100}, {180, 70}},
          Answer{"close", "Sprites/UI/Buttons/btn_close", {390, 430}, {60, 60}}}) {
        image(a.name, panel, a.at, a.size, a.picture)->gameObject()->addComponent<Button>();
    }
}

// The new-item showcase: a dimmed panel that takes the tap to continue, the
// item picture and its explanation. A world blocker keeps the board's pieces
// out of reach while the panel is up.
void buildShowcase(NewLevelManage* nl, GameObject* canvasObj) {
    if (nl->UnlockNewItemUI) return;
    GameObject* panel = uiObject("UnlockNewItemUI", canvasObj, {240, 400}, {480, 800});
    panel->addComponent<Image>()->sprite = sprite("Sprites/UI/Common/dim");
    panel->addComponent<Button>()->bind(nl, "UnlockNewItemCountiue");
    image("Rays", panel, {240, 460}, {320, 320}, "Sprites/Effects/new_item_sparkle")
        ->raycastTarget = false;
    Image* picture = image("NewItemUI", panel, {240, 460}, {160, 160}, "");
    picture->raycastTarget = false;
    Text* explain = text("UnlockNewItemText", panel, {240, 290}, "", 24);
    explain->gameObject()->getComponent<RectTransform>()->sizeDelta = {440, 120};
    explain->gameObject()->setActive(false);
    GameObject* blocker = object("ShowcaseBlocker", panel);
    blocker->addComponent<BoxCollider2D>()->size = {20, 20};
    // Point queries take the highest sorting order first: over every piece.
    auto* layer = blocker->addComponent<SpriteRenderer>();
    layer->sortingOrder = 1000;
    layer->enabled = false;
    blocker->transform().setPosition({0, 0, -6});
    panel->setActive(false);
    nl->UnlockNewItemUI = Ref<GameObject>(panel);
    nl->NewItemUI = Ref<GameObject>(picture->gameObject());
    nl->UnlockNewItemText = Ref<Text>(explain);
}

// The power marker template follows its piece and cleans itself up.
void armPowerMarker() {
    EffectSpawner* fx = Engine::get().findObjectOfType<EffectSpawner>(true);
    if (!fx || fx->EffectPrefabs.size() < 3 || !fx->EffectPrefabs[2]) return;
    GameObject* marker = fx->EffectPrefabs[2].get();
    if (!marker->getComponent<enchant>()) marker->addComponent<enchant>();
}

Button* choiceButton(GameObject* choice, JingdianMode* jd, const char* operation) {
    auto* b = choice->addComponent<Button>();
    b->bind(jd, operation);
    return b;
}

void buildAwardPanel(JingdianMode* jd, NewLevelManage* nl, GameObject* canvasObj) {
    GameObject* awardUI = Engine::get().find("AwardUI", true);
    if (!awardUI) {
        awardUI = uiObject("AwardUI", canvasObj, {240, 400}, {440, 480});
        awardUI->addComponent<Image>()->sprite = sprite("Sprites/UI/Panels/award_panel");
        awardUI->setActive(false);
    }
    nl->AwardUI = Ref<GameObject>(awardUI);
    // Each choice is a card (the button) with the item icon and the count on
    // it; the icon is drawn over the card.
    GameObject* card1 = uiObject("AwardChoice1", awardUI, {120, 200}, {160, 190});
    card1->addComponent<Image>()->sprite = sprite("Sprites/UI/Play/award_choice");
    choiceButton(card1, jd, "ChooseOneAwardsOfNorMAl");
    GameObject* one = uiObject("AwardItemUI1", card1, {80, 110}, {100, 100});
    one->addComponent<Image>();
    jd->AwardNum1 = Ref<Text>(text("AwardNum1", card1, {80, 25}, "1", 28));
    GameObject* card2 = uiObject("AwardChoice2", awardUI, {320, 200}, {160, 190});
    card2->addComponent<Image>()->sprite = sprite("Sprites/UI/Play/award_choice");
    GameObject* two = uiObject("AwardItemUI2", card2, {80, 110}, {100, 100});
    two->addComponent<Image>();
    image("AdDouble", card2, {140, 170}, {80, 80}, "Sprites/UI/Play/ad_double");
    // The doubled choice is paid for by a rewarded advert: the whole card is
    // the advert button; without the advert it is the plain doubled choice.
    GameObject* watch = uiObject("Button", card2, {80, 95}, {160, 190});
    watch->addComponent<Image>()->color = {1, 1, 1, 0};
    if (auto* ads = Engine::get().findObjectOfType<RewardedAdsButton>(true))
        watch->addComponent<Button>()->bind(ads, "WhitchAds");
    else
        choiceButton(watch, jd, "ChooseOneAwardsOfAddition");
    jd->AwardNum2 = Ref<Text>(text("AwardNum2", card2, {80, 25}, "2", 28));
    jd->AwardItemUI1 = Ref<GameObject>(one);
    jd->AwardItemUI2 = Ref<GameObject>(two);
}

// Links to the level-mode parts of the play controls' interface, where they
// carry other names than the ones the start-up looks for.
void linkModeParts(NewLevelManage* nl) {
    auto link = [](Ref<GameObject>& field, const char* name) {
        if (GameObject* o = Engine::get().find(name, true)) field = Ref<GameObject>(o);
    };
    link(nl->EnenrySlot, "Energy");
    link(nl->Timebar1, "Timebar");
    link(nl->LevelText, "Level");
    link(nl->BestScoreMode1, "Best");
}

// The play background behind everything, covering the camera's 5.76 x 9.6
// units (the pictures are 480 x 800 at 100 px a unit); its picture follows
// the level's band. It is made after the level controller, which picks the
// band when it starts.
void buildBackground() {
    GameObject* bg = spriteObject("Background", nullptr, "", -100);
    bg->transform().setPosition({0, 0, 5});
    bg->transform().setLocalScale({1.2f, 1.2f, 1});
    auto* set = bg->addComponent<SetBackground>();
    for (int i = 0; i <= 3; ++i)
        set->Background.push_back(sprite("Sprites/Backgrounds/play_" + std::to_string(i)));
}

// The flying star that the spawner shows with the star piece.
void addStarFlight() {
    JewelSpawner* sp = Engine::get().findObjectOfType<JewelSpawner>(true);
    if (sp && sp->StarEffect && !sp->StarEffect->getComponent<StarMove>())
        sp->StarEffect->addComponent<StarMove>();
}

}  // namespace

void buildPlayModeObjects() {
    // Built once per scene, whichever builder asks first.
    if (Engine::get().findObjectOfType<GameToWin>(true)) return;
    ensureRecordPlayerActions();
    auto* nl = findOrAdd<NewLevelManage>("NewLevelManage");
    auto* jd = findOrAdd<JingdianMode>("JingdianMode");
    GameObject* canvasObj = canvas();
    buildTemplates(nl);
    linkModeParts(nl);
    buildGoalPanel(nl, canvasObj);
    buildClassicPanel(jd, nl, canvasObj);
    buildItemButtons(jd, nl, canvasObj);
    buildAwardPanel(jd, nl, canvasObj);
    buildShalouButtons();
    buildShowcase(nl, canvasObj);
    armPowerMarker();
    buildBackground();
    addStarFlight();
}

}  // namespace zs
