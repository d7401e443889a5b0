#include "scenes/play_mode_objects.h"

#include <string>

#include "board/piece_spawner.h"
#include "items/item_bar.h"
#include "items/item_button.h"
#include "items/power_marker.h"
#include "modes/classic_rounds.h"
#include "modes/current_game.h"
#include "modes/goal_slot.h"
#include "modes/level_setup.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/clock_bar.h"
#include "play/game_clock.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"
#include "presentation/board_entry_mask.h"
#include "presentation/flying_piece.h"
#include "presentation/flying_star.h"
#include "presentation/play_background.h"
#include "scenes/scene_objects.h"
#include "services/rewarded_ad_offer.h"
#include "session/action_log.h"
#include "session/game_session.h"
#include "session/stored_names.h"

namespace zs {

namespace {

// The play controls' canvas, made here when they did not make it.
GameObject* playCanvas() {
    if (GameObject* c = Engine::get().find("PlayCanvas", true)) return c;
    return canvas("PlayCanvas", 10);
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

void buildTemplates(LevelSetup* levelSetup) {
    GameObject* root = object("ModeTemplates", nullptr);
    root->setActive(false);
    const char* hits[] = {"0_crate_burst", "1_brace_break", "2_iron_off", "3_chain_snap",
                          "4_ice_chip"};
    for (const char* hit : hits)
        levelSetup->cellAnimations.push_back(Ref<GameObject>(spriteObject(
            std::string("Hit_") + hit, root, std::string("Sprites/Cells/Hit/") + hit + "_0", 4)));
    // The animal inside the ice: drawn under the ice face of the piece.
    GameObject* freeze = object("FreezeAni", root);
    spriteObject(kVisualObject, freeze, "", 1);
    spriteObject("frost", freeze, "Sprites/Cells/FreezeAni/frost", 1);
    levelSetup->frozenAnimal = Ref<GameObject>(freeze);
    GameObject* dieEffect = spriteObject("PieceBreakEffect", root, "", 30);
    dieEffect->addComponent<FlyingPiece>();
    levelSetup->pieceDeathEffect = Ref<GameObject>(dieEffect);
}

void buildGoalPanel(LevelSetup* levelSetup, GameObject* canvasObject) {
    // Between the top bar (y 720 and up) and the board's top edge (y 585).
    GameObject* panel =
        image("Goals", canvasObject, {240, 650}, {470, 130}, "Sprites/UI/Play/goal_panel")
            ->gameObject();
    for (int i = 1; i <= 5; ++i) {
        GameObject* slot = image("Goal" + std::to_string(i), panel, {55.0f + 90.0f * (i - 1), 65},
                                 {90, 110}, "Sprites/UI/Play/goal_slot")
                               ->gameObject();
        placeAtRect(image("Image", slot, {45, 60}, {66, 66}, "")->gameObject());
        text("Text", slot, {45, 14}, "0/0", 20);
        Image* full = image("Full", slot, {76, 96}, {44, 44}, "Sprites/UI/Play/goal_done");
        full->gameObject()->setActive(false);
        auto* goal = slot->addComponent<GoalSlot>();
        goal->goalNumber = i;
        goal->doneMark = Ref<Image>(full);
        levelSetup->goalSlots.push_back(Ref<GoalSlot>(goal));
    }
    // The combo counter and its points show over the goal panel.
    for (const char* over : {"ComboText", "AddScoreText"})
        if (GameObject* o = Engine::get().find(over, true)) o->transform().setAsLastSibling();
    levelSetup->goalPanel = Ref<GameObject>(panel);
    if (TurnController* gc = Engine::get().findObjectOfType<TurnController>(true))
        gc->goalPanel = Ref<GameObject>(panel);
}

void buildClassicPanel(ClassicRounds* rounds, LevelSetup* levelSetup, GameObject* canvasObject) {
    GameObject* panel = Engine::get().find("ClassicPanel", true);
    if (!panel) panel = Engine::get().find("ClassicPanel", true);
    if (!panel) panel = uiObject("ClassicPanel", canvasObject, {240, 700}, {480, 60});
    levelSetup->classicPanel = Ref<GameObject>(panel);

    if (!rounds->targetText)
        rounds->targetText = Ref<Text>(text("TargetText", panel, {240, 10}, "550", 20));
    if (!rounds->slider) {
        auto* s = uiObject("TargetSlider", panel, {240, -10}, {330, 40})->addComponent<Slider>();
        s->maxValue = ClassicRounds::kRoundScore;
        rounds->slider = Ref<Slider>(s);
    }
    // The round banner waits off the left edge and crosses the screen at each round.
    Text* banner = text("RoundBanner", canvasObject, {0, 0}, "Round 1", 48);
    auto* bannerRect = banner->gameObject()->getComponent<RectTransform>();
    bannerRect->anchorMin = bannerRect->anchorMax = {0.5f, 0.5f};
    bannerRect->anchoredPosition = {-480, 20};
    bannerRect->sizeDelta = {440, 120};
    rounds->roundText = Ref<Text>(banner);
    rounds->roundTip = Ref<Text>(text("Tips", panel, {240, -25}, "1", 22));

    // The animals sit in the white squares of their frames.
    GameObject* bonusFrame =
        image("BonusFrame", panel, {50, 10}, {100, 104}, "Sprites/UI/Play/bonus_frame")
            ->gameObject();
    Image* bonus = image("BonusAnimal", bonusFrame, {50, 50}, {68, 68}, "");
    placeAtRect(bonus->gameObject());
    rounds->bonusAnimalImage = Ref<Image>(bonus);
    rounds->bonusAnimalTarget = Ref<GameObject>(bonus->gameObject());
    GameObject* awardFrame =
        image("AwardFrame", panel, {430, 10}, {100, 104}, "Sprites/UI/Play/award_frame")
            ->gameObject();
    Image* award = image("AwardItem", awardFrame, {50, 50}, {68, 68}, "");
    placeAtRect(award->gameObject());
    rounds->awardImage = Ref<Image>(award);

    GameObject* fade =
        image("Fade", canvasObject, {240, 400}, {480, 800}, "Sprites/UI/Common/dim")->gameObject();
    fade->setActive(false);
    rounds->bannerFade = Ref<GameObject>(fade);
    banner->gameObject()->transform().setAsLastSibling();
}

// The item bar under the board: five item buttons (hammer, column bomb, row
// lightning, rocket, hourglass), each with its icon (child 0, whose canvas
// group greys a used-up item) and its count badge (child 1). The icon that
// follows the finger while aiming and the target marker are world pictures
// over the board.
void buildItemButtons(ClassicRounds* rounds, LevelSetup* levelSetup, GameObject* canvasObject) {
    GameObject* bar = Engine::get().find("ItemBar", true);
    if (!bar) {
        // Under the board (its bottom edge is at y 45).
        bar = image("ItemBar", canvasObject, {240, 23}, {470, 46}, "Sprites/UI/Items/item_bar")
                  ->gameObject();
    }
    levelSetup->itemBar = Ref<GameObject>(bar);
    if (!levelSetup->itemBarCompanion)
        levelSetup->itemBarCompanion =
            Ref<GameObject>(uiObject("ItemBarStrip", canvasObject, {240, 50}, {470, 8}));
    GameObject* aimMarker = spriteObject("redTab", nullptr, "Sprites/UI/Items/red_tab", 40, 0.7f);
    aimMarker->setActive(false);
    if (ItemBar* items = Engine::get().findObjectOfType<ItemBar>(true))
        items->bar = Ref<GameObject>(bar);
    struct Kind {
        const char* icon;
        ItemButton::ItemType type;
    };
    const Kind kinds[] = {{kHammerIcon, ItemButton::Hammer},
                          {kColumnBombIcon, ItemButton::ColumnBomb},
                          {kRowLightningIcon, ItemButton::RowLightning},
                          {"4", ItemButton::Rocket},
                          {kHourglassIcon, ItemButton::Hourglass}};
    Ref<GameObject>* items[] = {&rounds->hammerButton, &rounds->columnBombButton,
                                &rounds->rowLightningButton, &rounds->rocketButton,
                                &rounds->hourglassButton};
    for (int i = 0; i < 5; ++i) {
        std::string icon = std::string("Items/") + kinds[i].icon;
        levelSetup->itemIcons.push_back(sprite(icon));
        if (!*items[i]) {
            GameObject* button =
                image("Item" + std::to_string(i + 1), bar, {115.0f + 60.0f * i, 23}, {44, 44},
                      "Sprites/UI/Items/item_slot")
                    ->gameObject();
            Image* face = image("Icon", button, {22, 22}, {36, 36}, icon, Taps::PassThrough);
            face->gameObject()->addComponent<CanvasGroup>();
            Image* badge = image("Count", button, {40, 40}, {20, 20},
                                 "Sprites/UI/Items/count_badge", Taps::PassThrough);
            Text* count = text("CountText", badge->gameObject(), {10, 10}, "5", 14, {}, {20, 20});

            GameObject* follow =
                spriteObject("AimIcon" + std::to_string(i + 1), nullptr, icon, 41, 0.45f);
            follow->setActive(false);
            auto* item = button->addComponent<ItemButton>();
            item->itemType = kinds[i].type;
            item->countText = Ref<Text>(count);
            item->dragIcon = Ref<GameObject>(follow);
            item->aimMarker = Ref<GameObject>(aimMarker);
            *items[i] = Ref<GameObject>(button);
        }
        levelSetup->itemButtons.push_back(*items[i]);
    }
}

// The hourglass offer: its answer buttons on the panel of the play controls.
void buildHourglassButtons() {
    TurnController* gc = Engine::get().findObjectOfType<TurnController>(true);
    if (!gc || !gc->hourglassOffer) return;
    GameObject* panel = gc->hourglassOffer.get();
    image("HourglassPicture", panel, {210, 250}, {130, 130}, "Items/shalouS", Taps::PassThrough);
    struct Answer {
        const char* name;
        const char* picture;
        Vec2 at, size;
    };
    for (Answer a :
         {Answer{"UseHourglass", "Sprites/UI/Play/btn_use_shalou", {110, 100}, {180, 70}},
          Answer{"DontUseHourglass", "Sprites/UI/Play/btn_dont_use_shalou", {310, 100}, {180, 70}},
          Answer{"close", "Sprites/UI/Buttons/btn_close", {400, 400}, {60, 60}}}) {
        pictureButton(a.name, panel, a.at, a.size, a.picture);
    }
}

// The notice of a board left without a move: what happens next.
void buildNoMoveNotice() {
    GameClock* clock = Engine::get().findObjectOfType<GameClock>(true);
    GameObject* panel = clock ? clock->noMovePanel.get() : nullptr;
    auto* rt = panel ? panel->getComponent<RectTransform>() : nullptr;
    if (!rt || panel->transform().find("NoMoveText")) return;
    text("NoMoveText", panel, {rt->sizeDelta.x / 2, rt->sizeDelta.y / 2 - 20},
         "The animals are mixed up for a new board.", 26, {}, {rt->sizeDelta.x - 80, 110});
}

// The new-item showcase: a dimmed panel that takes the tap to continue (and
// says so), the item picture and its explanation. A world blocker keeps the
// board's pieces out of reach while the panel is up.
void buildShowcase(LevelSetup* levelSetup, GameObject* canvasObject) {
    if (levelSetup->showcasePanel) return;
    Button* tapToGoOn = pictureButton("NewItemShowcase", canvasObject, {240, 400}, {480, 800},
                                      "Sprites/UI/Common/dim");
    tapToGoOn->bind(levelSetup, "continueShowcase");
    GameObject* panel = tapToGoOn->gameObject();
    image("Rays", panel, {240, 460}, {320, 320}, "Sprites/Effects/new_item_sparkle",
          Taps::PassThrough);
    Image* picture = image("NewItemPicture", panel, {240, 460}, {160, 160}, "", Taps::PassThrough);
    Text* explain = text("NewItemText", panel, {240, 290}, "", 24, {}, {440, 120});
    explain->gameObject()->setActive(false);
    text("TapToContinue", panel, {240, 190}, "Tap to continue", 22, {}, {440, 40});
    GameObject* blocker = object("ShowcaseBlocker", panel);
    blocker->addComponent<BoxCollider2D>()->size = {20, 20};
    // Point queries take the highest sorting order first: over every piece.
    auto* layer = blocker->addComponent<SpriteRenderer>();
    layer->sortingOrder = 1000;
    layer->enabled = false;
    blocker->transform().setPosition({0, 0, -6});
    panel->setActive(false);
    levelSetup->showcasePanel = Ref<GameObject>(panel);
    levelSetup->showcasePicture = Ref<GameObject>(picture->gameObject());
    levelSetup->showcaseText = Ref<Text>(explain);
}

// The power marker template follows its piece and cleans itself up.
void armPowerMarker() {
    ScoreKeeper* fx = Engine::get().findObjectOfType<ScoreKeeper>(true);
    if (!fx || fx->effectTemplates.size() < 3 || !fx->effectTemplates[2]) return;
    GameObject* marker = fx->effectTemplates[2].get();
    if (!marker->getComponent<PowerMarker>()) marker->addComponent<PowerMarker>();
}

Button* choiceButton(GameObject* choice, ClassicRounds* rounds, const char* operation) {
    auto* b = choice->addComponent<Button>();
    b->bind(rounds, operation);
    return b;
}

void buildAwardPanel(ClassicRounds* rounds, LevelSetup* levelSetup, GameObject* canvasObject) {
    GameObject* awardPanel = Engine::get().find("AwardPanel", true);
    if (!awardPanel) {
        awardPanel = image("AwardPanel", canvasObject, {240, 400}, {440, 480},
                           "Sprites/UI/Panels/award_panel")
                         ->gameObject();
        awardPanel->setActive(false);
    }
    levelSetup->awardPanel = Ref<GameObject>(awardPanel);
    // Each choice is a card (the button) with the item icon and the count on
    // it; the icon is drawn over the card.
    GameObject* card1 =
        image("AwardChoice1", awardPanel, {120, 200}, {160, 190}, "Sprites/UI/Play/award_choice")
            ->gameObject();
    choiceButton(card1, rounds, "takeAward");
    GameObject* one = image("AwardChoiceIcon1", card1, {80, 110}, {100, 100}, "")->gameObject();
    rounds->awardCount1 = Ref<Text>(text("AwardNum1", card1, {80, 25}, "1", 28));
    GameObject* card2 =
        image("AwardChoice2", awardPanel, {320, 200}, {160, 190}, "Sprites/UI/Play/award_choice")
            ->gameObject();
    GameObject* two = image("AwardChoiceIcon2", card2, {80, 110}, {100, 100}, "")->gameObject();
    image("AdDouble", card2, {140, 170}, {80, 80}, "Sprites/UI/Play/ad_double");
    // The doubled choice is paid for by a rewarded advert: the whole card is
    // the advert button; without the advert it is the plain doubled choice.
    GameObject* watch = uiObject("Button", card2, {80, 95}, {160, 190});
    addImage(watch, nullptr, {1, 1, 1, 0});
    if (auto* adOffer = Engine::get().findObjectOfType<RewardedAdOffer>(true))
        watch->addComponent<Button>()->bind(adOffer, "advertClicked");
    else
        choiceButton(watch, rounds, "takeDoubleAward");
    rounds->awardCount2 = Ref<Text>(text("AwardNum2", card2, {80, 25}, "2", 28));
    rounds->awardChoiceIcon1 = Ref<GameObject>(one);
    rounds->awardChoiceIcon2 = Ref<GameObject>(two);
}

// Links to the level-mode parts of the play controls' interface, where they
// carry other names than the ones the start-up looks for.
void linkModeParts(LevelSetup* levelSetup) {
    auto link = [](Ref<GameObject>& field, const char* name) {
        if (GameObject* o = Engine::get().find(name, true)) field = Ref<GameObject>(o);
    };
    link(levelSetup->energyTank, "Energy");
    link(levelSetup->clockBar, "Timebar");
    link(levelSetup->levelText, "Level");
    link(levelSetup->bestText, "Best");
}

// Puts a number of the play screen at `at` (in its parent's rectangle) in a
// box of `box` and `size`, and names it with a small caption just above,
// made its child so that it shows and hides with the number.
void labelNumber(const char* name, Vec2 at, Vec2 box, int size, const std::string& caption) {
    GameObject* o = Engine::get().find(name, true);
    auto* rt = o ? o->getComponent<RectTransform>() : nullptr;
    Text* number = o ? o->getComponent<Text>() : nullptr;
    if (!rt || !number) return;
    rt->anchoredPosition = at;
    rt->sizeDelta = box;
    number->fontSize = size;
    number->minFontSize = defaultMinTextSize(size);
    text(std::string(name) + "Caption", o, {box.x / 2, box.y + 9}, caption, 16,
         {.color = Color{1.0f, 0.93f, 0.6f, 1}}, {box.x, 20});
}

void moveTo(const char* name, Vec2 at) {
    if (GameObject* o = Engine::get().find(name, true))
        if (auto* rt = o->getComponent<RectTransform>()) rt->anchoredPosition = at;
}

// The numbers of the play screen with their captions. Both modes share the
// top row (y 748 to 800, between the energy tank and the pause button):
// level mode "Level", "Best", "Score"; classic mode "Round", "Best",
// "Score". Classic mode's "Target" sits between its bonus and award frames.
// The combo counter and its points show where no other number is: over the
// top rows of the board in level mode (the goal panel holds the goals'
// counts), in the gap between the classic panel and the board in classic
// mode.
void labelPlayNumbers() {
    // In the top bar's rectangle (y 720 and up).
    labelNumber("Level", {120, 44}, {100, 32}, 26, "Level");
    labelNumber("Best", {230, 44}, {90, 32}, 24, "Best");
    labelNumber("Score", {335, 44}, {110, 32}, 28, "Score");
    // The level number drawn in the world over the top bar's level text.
    if (GameObject* mesh = Engine::get().find("LevelNumber", true))
        if (Camera* cam = Camera::main()) {
            Vec3 w = cam->screenToWorldPoint({120, 764, 0});
            mesh->transform().setPosition({w.x, w.y, -1});
        }
    // In the classic panel's rectangle (y 670 and up).
    labelNumber("Tips", {120, 94}, {100, 32}, 26, "Round");
    labelNumber("Best0", {230, 94}, {90, 32}, 24, "Best");
    labelNumber("Score0", {335, 94}, {110, 32}, 28, "Score");
    labelNumber("TargetText", {240, 24}, {160, 32}, 26, "Target");
    bool level = session().mode == Mode::Level;
    moveTo("ComboText", {240, level ? 555.0f : 640.0f});
    moveTo("AddScoreText", {240, level ? 515.0f : 604.0f});
}

// The seconds left, in the middle of the time bar's fill; the box is taller
// than the bar so that the number has room to pulse.
void buildClockSeconds() {
    GameObject* fill = Engine::get().find("Timebar", true);
    ClockBar* bar = Engine::get().findObjectOfType<ClockBar>(true);
    if (!fill || !bar || bar->secondsText) return;
    bar->secondsText = Ref<Text>(text("ClockSeconds", fill, {143, 11}, "0 s", 22, {}, {120, 44}));
}

// The play background behind everything, covering the camera's 5.76 x 9.6
// units (the pictures are 480 x 800 at 100 px a unit); its picture follows
// the level's band. It is made after the level controller, which picks the
// band when it starts.
void buildBackground() {
    GameObject* bg = spriteObject("Background", nullptr, "", -100, 1.2f);
    bg->transform().setPosition({0, 0, 5});
    auto* set = bg->addComponent<PlayBackground>();
    for (int i = 0; i <= 3; ++i)
        set->pictures.push_back(sprite("Sprites/Backgrounds/play_" + std::to_string(i)));
}

// The flying star that the spawner shows with the star piece.
void addStarFlight() {
    PieceSpawner* sp = Engine::get().findObjectOfType<PieceSpawner>(true);
    if (sp && sp->starEffect && !sp->starEffect->getComponent<FlyingStar>())
        sp->starEffect->addComponent<FlyingStar>();
}

}  // namespace

void buildPlayModeObjects() {
    // Built once per scene, whichever builder asks first.
    if (Engine::get().findObjectOfType<GoalSlot>(true)) return;
    ensureActionLog();
    auto* levelSetup = findOrAdd<LevelSetup>("LevelSetup");
    auto* rounds = findOrAdd<ClassicRounds>("ClassicRounds");
    GameObject* canvasObject = playCanvas();
    buildTemplates(levelSetup);
    linkModeParts(levelSetup);
    buildGoalPanel(levelSetup, canvasObject);
    buildClassicPanel(rounds, levelSetup, canvasObject);
    buildItemButtons(rounds, levelSetup, canvasObject);
    buildAwardPanel(rounds, levelSetup, canvasObject);
    buildHourglassButtons();
    buildNoMoveNotice();
    buildShowcase(levelSetup, canvasObject);
    labelPlayNumbers();
    buildClockSeconds();
    armPowerMarker();
    buildBackground();
    addStarFlight();
    object("BoardEntryMask", nullptr)->addComponent<BoardEntryMask>();
}

}  // namespace zs
