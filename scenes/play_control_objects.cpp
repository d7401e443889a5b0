#include "scenes/play_control_objects.h"
#include "session/game_session.h"

#include <memory>
#include <string>

#include "audio/sound_player.h"
#include "items/item_bar.h"
#include "modes/classic_rounds.h"
#include "modes/current_game.h"
#include "modes/level_setup.h"
#include "platform/animation/animation.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/clock_bar.h"
#include "play/clock_ticker.h"
#include "play/game_clock.h"
#include "play/refill_loop.h"
#include "play/score_keeper.h"
#include "play/turn_controller.h"
#include "progress/confirm_prompt.h"
#include "scenes/audio_switches.h"
#include "scenes/board_templates.h"
#include "scenes/confirm_panel.h"
#include "scenes/result_panels.h"
#include "scenes/scene_objects.h"
#include "scenes/settings_panel.h"
#include "services/ad_config.h"
#include "services/ad_setup.h"
#include "services/ad_token.h"
#include "services/ad_token_dropper.h"
#include "services/rewarded_ad_offer.h"
#include "session/stored_names.h"

namespace zs {

namespace {

Button* button(const std::string& name, GameObject* parent, Vec2 at, Behaviour* target,
               const std::string& operation, const std::string& label) {
    Button* b = pictureButton(name, parent, at, {180, 64}, "Sprites/UI/Buttons/btn_wide_blue");
    b->bind(target, operation);
    text(name + "Label", b->gameObject(), {90, 32}, label, 26, {}, {160, 52});
    return b;
}

// Pop-up panels are drawn, and take taps, on a layer of their own above the
// play interface (order 10), so that nothing built later on the play canvas
// (the goal panel, the item bar) covers them, and over the tutorial's
// speech bubble (order 15), which must not hide a panel the player answers.
constexpr int kPopUpOrder = 20;
// Advert tokens fall from the top bar over the goal panel, on a layer of
// their own between the play interface and the pop-ups: seen, and tappable,
// from the moment they drop.
constexpr int kAdTokenOrder = 12;

// A panel is the size of its picture; the title sits on the ribbon, which
// the panel pictures keep in their top 84 px.
GameObject* panel(const std::string& name, GameObject* canvasObject, const std::string& title,
                  const std::string& picture = "Sprites/UI/Panels/panel_medium") {
    SpriteRef face = sprite(picture);
    Vec2 size = face ? Vec2{face->widthPx, face->heightPx} : Vec2{420, 460};
    GameObject* p = image(name, canvasObject, {240, 400}, size, picture)->gameObject();
    p->addComponent<Canvas>()->sortingOrder = kPopUpOrder;
    text(name + "Title", p, {size.x / 2, size.y - 42}, title, 36, {}, {size.x - 100, 56});
    p->setActive(false);
    return p;
}

// A clip that plays whenever the object is switched on: the child `face`
// shows for `seconds`, growing from `fromScale` to `toScale`. Replaying a
// crash flash or the glass is switching its object off and on again.
void flashOnEnable(GameObject* target, float seconds, float fromScale, float toScale) {
    auto clip = std::make_shared<AnimationClip>("Flash");
    clip->setCurve("face", "m_Enabled", AnimationCurve::linear(0, 1, seconds, 0));
    clip->setCurve("face", "m_LocalScale.x",
                   AnimationCurve::linear(0, fromScale, seconds, toScale));
    clip->setCurve("face", "m_LocalScale.y",
                   AnimationCurve::linear(0, fromScale, seconds, toScale));
    auto* player = target->addComponent<Animation>();
    player->addClip(clip);
    player->playAutomatically = true;
}

// Effect templates by index; they sit under an inactive root so that only
// their copies run and show. Pictures are 100 px a unit, one unit a slot.
std::vector<Ref<GameObject>> effectTemplates(GameObject* root) {
    std::vector<Ref<GameObject>> t(18);
    auto simple = [&](int index, const std::string& name, const std::string& path, int order) {
        t[index] = Ref<GameObject>(spriteObject(name, root, path, order));
    };
    GameObject* crash = facedObject(kPieceBreakSound, root, "Sprites/Effects/Crash/crash_1", 5, 1);
    flashOnEnable(crash, ScoreKeeper::kBreakFlashTime, 0.6f, 1.2f);
    t[0] = Ref<GameObject>(crash);
    simple(1, "Unused1", "", 0);
    // The power marker is drawn at a tenth so that the marker's scale of 10
    // on a piece's face makes it one slot; a blast shows the fireball instead.
    GameObject* marker = facedObject("BombMarker", root, "Sprites/Effects/power_marker_0", 6, 0.1f);
    GameObject* blast = spriteObject("blast", marker, "Sprites/Effects/Blast/blast_1", 7, 0.1f);
    blast->setActive(false);
    t[2] = Ref<GameObject>(marker);
    simple(3, "Unused3", "", 0);
    GameObject* number = object("ScoreNumber", root);
    auto* tm = object("Number", number)->addComponent<TextMesh>();
    tm->fontSize = 36;
    tm->outlineWidth = 2;
    tm->sortingOrder = 20;
    number->transform().setLocalPosition({0, 0, -3});
    t[4] = Ref<GameObject>(number);
    simple(5, "LightningRow", "Sprites/Effects/lightning_row", 6);
    simple(6, "FireArrow", "Sprites/Effects/fire_arrow", 7);
    simple(7, "ClockMarker", "Sprites/Effects/clock_marker", 6);
    GameObject* burst = object("StarWin", root);
    spriteObject("StarWinFace", burst, "Sprites/Effects/star_burst", 8);
    auto* burstPlayer = burst->addComponent<Animation>();
    burstPlayer->playAutomatically = false;
    burstPlayer->setEnabled(false);
    t[8] = Ref<GameObject>(burst);
    simple(9, kIceBreakSound, "Sprites/Effects/IceBreak/ice_break_1", 7);
    simple(10, kLockBreakSound, "Sprites/Effects/LockBreak/lock_break_1", 7);
    simple(11, "Beam", "Sprites/Effects/beam", 8);
    simple(12, "MiniStar", "Sprites/Effects/mini_star", 9);
    simple(13, "BombFlash", "Sprites/Effects/BombFlash/bomb_flash_1", 8);
    simple(14, "ThunderLine", "Sprites/Effects/lightning_line", 8);
    simple(15, "RefreshEffect", "Sprites/Effects/renewal", 8);
    simple(16, "Unused16", "", 0);
    simple(17, "ShowcaseEffect", "Sprites/Effects/new_item_sparkle", 9);
    return t;
}

// The rewarded adverts: the service's initializer, the advert button with
// its offer panel, and the token template that drops from the top bar.
void buildAdverts(AdTokenDropper* tokens, GameObject* canvasObject, GameObject* top) {
    AdConfig config = AdConfig::fromEnvironment();
    auto* adService = object("AdService", nullptr)->addComponent<AdSetup>();
    adService->androidGameId = config.androidGameId;
    adService->iOsGameId = config.iOsGameId;
    adService->testMode = config.testMode;
    auto* offer = object("RewardedAdOffer", nullptr)->addComponent<RewardedAdOffer>();
    offer->adSetup = Ref<AdSetup>(adService);

    GameObject* offerPanel =
        panel("AdPanel", canvasObject, "Watch an advert?", "Sprites/UI/Panels/ad_panel");
    image("AdIcon", offerPanel, {130, 240}, {130, 120}, "Sprites/UI/Play/ad_icon");
    Image* tips = image("AdTipIcon", offerPanel, {300, 240}, {100, 100}, "");
    Button* watch = button("WatchButton", offerPanel, {210, 100}, offer, "showAd", "Watch");
    watch->gameObject()->getComponent<RectTransform>()->sizeDelta = {220, 76};
    pictureButton("CloseButton", offerPanel, {392, 420}, {76, 76}, "Sprites/UI/Buttons/btn_close")
        ->bind(offer, "closeOffer");
    offer->offerPanel = Ref<GameObject>(offerPanel);

    GameObject* holder = object("AdTemplates", canvasObject);
    holder->setActive(false);
    GameObject* token = object("AdToken", holder);
    auto* rect = token->addComponent<RectTransform>();
    rect->sizeDelta = {96, 96};
    token->addComponent<Canvas>()->sortingOrder = kAdTokenOrder;
    addImage(token, sprite("Sprites/UI/Play/ad_token"));
    token->addComponent<Button>();
    token->addComponent<AdToken>();

    tokens->adTokenTemplate = Ref<GameObject>(token);
    tokens->topBar = Ref<GameObject>(top);
    tokens->rewardedOffer = Ref<RewardedAdOffer>(offer);
    tokens->offerItemIcon = Ref<Image>(tips);
}

}  // namespace

void buildPlayControlObjects() {
    // Behaviours.
    GameObject* controlObject = object("TurnController", nullptr);
    auto* gc = controlObject->addComponent<TurnController>();
    // The item bar and the advert tokens act beside the turn flow.
    controlObject->addComponent<ItemBar>();
    auto* tokens = controlObject->addComponent<AdTokenDropper>();
    auto* refillLoop = object("RefillLoop", nullptr)->addComponent<RefillLoop>();
    refillLoop->setEnabled(false);
    GameObject* clockObject = object("GameClock", nullptr);
    auto* clock = clockObject->addComponent<GameClock>();
    auto* ticker = clockObject->addComponent<ClockTicker>();
    ticker->setEnabled(false);
    GameObject* effectsObject = object("ScoreKeeper", nullptr);
    auto* fx = effectsObject->addComponent<ScoreKeeper>();
    auto* info = object("CurrentGame", nullptr)->addComponent<CurrentGame>();
    auto* levelSetup = object("LevelSetup", nullptr)->addComponent<LevelSetup>();
    auto* classic = object("ClassicRounds", nullptr)->addComponent<ClassicRounds>();
    object("Sounds", nullptr)->addComponent<SoundPlayer>();

    // The input blocker: an invisible full-screen collider drawn above every
    // piece, so the point query finds it first while it is active.
    GameObject* inputBlocker = object("InputBlocker", nullptr);
    inputBlocker->transform().setPosition({0, 0, -5});
    inputBlocker->addComponent<BoxCollider2D>()->size = {20, 20};
    auto* blockerLayer = inputBlocker->addComponent<SpriteRenderer>();
    blockerLayer->sortingOrder = 1000;
    blockerLayer->enabled = false;

    GameObject* selector =
        spriteObject("Selector", nullptr, "Sprites/Effects/selector", 3, kBoardScale);
    selector->setActive(false);

    // Effects.
    // Effects are placed by world position at the board's scale.
    GameObject* effectParent = object("EffectParent", nullptr);
    effectParent->transform().setLocalScale({kBoardScale, kBoardScale, 1});
    GameObject* templates = object("EffectTemplates", nullptr);
    templates->setActive(false);
    fx->parent = Ref<GameObject>(effectParent);
    fx->effectTemplates = effectTemplates(templates);
    if (GameObject* crash = Engine::get().find("PieceBreakParent", true))
        fx->breakFlashParent = Ref<GameObject>(crash);
    else
        fx->breakFlashParent = Ref<GameObject>(object("PieceBreakParent", nullptr));
    // The red vignette covers the 9.6 units of the screen's height.
    GameObject* redVignette =
        facedObject("RedVignette", nullptr, "Sprites/Effects/glass", 50, 1.2f);
    flashOnEnable(redVignette, 0.5f, 1.2f, 1.2f);
    redVignette->setActive(false);
    fx->redVignette = Ref<GameObject>(redVignette);

    // Interface.
    GameObject* canvasObject = canvas("PlayCanvas", 10);

    GameObject* top = uiObject("TopBar", canvasObject, {240, 760}, {480, 80});
    // The clock and the energy tank belong to level mode: their frames show
    // only there (the level controller shows or hides the bars themselves).
    bool levelMode = session().mode == Mode::Level;
    image("TimebarFrame", top, {240, 10}, {340, 48}, "Sprites/UI/Play/timebar_frame")
        ->gameObject()
        ->setActive(levelMode);
    Image* timebar = image("Timebar", top, {252, 10}, {286, 22}, "Sprites/UI/Play/timebar_fill");
    timebar->type = Image::Type::Filled;
    timebar->fillAmount = 0;
    GameObject* clockBarObject = uiObject("ClockBar", top, {240, 10}, {300, 20});
    auto* clockSlider = clockBarObject->addComponent<Slider>();
    auto* mirror = clockBarObject->addComponent<ClockBar>();
    mirror->image = Ref<Image>(timebar);
    mirror->slider = Ref<Slider>(clockSlider);

    // The energy tank sits at world (-2.33, 4.15): 46, 746 on the design screen.
    // Sized to stay inside the screen's top edge.
    Image* energy =
        image("Energy", canvasObject, {46, 746}, {72, 72}, "Sprites/UI/Play/sphere_fill");
    energy->type = Image::Type::Filled;
    energy->fillMethod = Image::FillMethod::Vertical;
    energy->fillAmount = 0;
    image("EnergyFrame", canvasObject, {46, 746}, {90, 93}, "Sprites/UI/Play/sphere_frame")
        ->gameObject()
        ->setActive(levelMode);

    // Boxes clear of each other and of the pause button (x 394 and up), so
    // a long score shrinks instead of running under its neighbours.
    Text* score = text("Score", top, {335, 50}, "0", 32, {}, {110, 40});
    Text* levelText = text("Level", top, {120, 50}, "1", 28, {}, {100, 40});
    Text* bestText = text("Best", top, {230, 50}, "0", 24, {}, {90, 40});
    // Classic mode shows its score and best on the classic panel instead.
    for (Text* t : {score, levelText, bestText}) t->gameObject()->setActive(levelMode);
    Text* combo = text("ComboText", canvasObject, {240, 640}, ScoreKeeper::comboLabel(0), 36);
    Text* addScore = text("AddScoreText", canvasObject, {240, 600}, "", 28);

    GameObject* classicPanel = uiObject("ClassicPanel", canvasObject, {240, 700}, {480, 60});
    // Between the bonus frame (x up to 100), the round target and the award
    // frame (x 380 and up).
    text("Score0", classicPanel, {325, 30}, "0", 32, {}, {100, 40});
    text("Best0", classicPanel, {150, 30}, "0", 24, {}, {90, 40});
    Text* target = text("TargetText", classicPanel, {240, 10}, "550", 20);
    auto* roundBar =
        uiObject("RoundBar", classicPanel, {240, 0}, {300, 12})->addComponent<Slider>();
    roundBar->maxValue = 550;
    classicPanel->setActive(session().mode != Mode::Level);

    pictureButton("PauseButton", canvasObject, {436, 756}, {84, 84}, "Sprites/UI/Buttons/btn_pause")
        ->bind(clock, "Pause");

    GameObject* pausePanel =
        panel("PausePanel", canvasObject, "Paused", "Sprites/UI/Panels/pause_panel");
    // Centred on the 420 px panel: three buttons under the ribbon, then the
    // music, sound and settings switches 110 px apart clear of the frame.
    button("ResumeButton", pausePanel, {210, 320}, clock, "Resume", "Resume");
    // Restart and Home lose the game in play: they ask on the confirm panel first.
    ConfirmPrompt* prompt = buildConfirmPanel();
    button("RestartButton", pausePanel, {210, 245}, prompt, "askRestartPlay", "Restart");
    button("HomeButton", pausePanel, {210, 170}, prompt, "askLeavePlay", "Home");
    buildAudioSwitches(pausePanel, {155, 72});
    addSettingsButton(pausePanel, {320, 72});

    GameObject* winPanel =
        panel("WinPanel", canvasObject, "Level complete", "Sprites/UI/Panels/win_panel");
    button("WinNextButton", winPanel, {200, 180}, clock, "Next", "Next");
    button("WinHomeButton", winPanel, {200, 100}, clock, "Home", "Home");

    GameObject* lossPanel =
        panel("LossPanel", canvasObject, "Time is up", "Sprites/UI/Panels/lose_panel");
    button("LoseRestartButton", lossPanel, {200, 180}, clock, "Restart", "Restart");
    button("LoseHomeButton", lossPanel, {200, 100}, clock, "Home", "Home");
    buildResultPanels(winPanel, lossPanel, clockSlider);

    GameObject* hourglassPanel =
        panel("HourglassPanel", canvasObject, "A fresh board?", "Sprites/UI/Panels/shalou_panel");
    GameObject* awardPanel =
        panel("AwardPanel", canvasObject, "Round reward", "Sprites/UI/Panels/award_panel");
    buildAdverts(tokens, canvasObject, top);
    GameObject* noMovePanel =
        panel("NoMovePanel", canvasObject, "No more moves", "Sprites/UI/Panels/panel_small");

    // Links, as the scene editor would set them.
    gc->refillLoop = Ref<RefillLoop>(refillLoop);
    gc->inputBlocker = Ref<GameObject>(inputBlocker);
    gc->selectionFrame = Ref<GameObject>(selector);
    gc->hourglassOffer = Ref<GameObject>(hourglassPanel);
    session().playState = PlayState::Starting;

    clock->ticker = Ref<ClockTicker>(ticker);
    clock->clockFill = Ref<Image>(timebar);
    clock->inputBlocker = Ref<GameObject>(inputBlocker);
    clock->pausePanel = Ref<GameObject>(pausePanel);
    clock->winPanel = Ref<GameObject>(winPanel);
    clock->lossPanel = Ref<GameObject>(lossPanel);
    clock->noMovePanel = Ref<GameObject>(noMovePanel);

    fx->scoreText = Ref<Text>(score);
    fx->levelText = Ref<Text>(levelText);
    fx->bestText = Ref<Text>(bestText);
    fx->comboText = Ref<Text>(combo);
    fx->comboPointsText = Ref<Text>(addScore);
    fx->energyTank = Ref<Image>(energy);

    GameObject* levelMesh = object("LevelNumber", nullptr);
    // Drawn over the top bar's level text (design 120, 770), at its size,
    // so the two show as one number.
    levelMesh->transform().setPosition({-1.44f, 4.44f, -1});
    info->levelNumber = Ref<TextMesh>(levelMesh->addComponent<TextMesh>());
    info->levelNumber->fontSize = 28;
    info->levelNumber->characterSize = 1.2f;
    info->levelNumber->enabled = session().mode == Mode::Level;

    levelSetup->awardPanel = Ref<GameObject>(awardPanel);
    classic->targetText = Ref<Text>(target);
    classic->slider = Ref<Slider>(roundBar);
    classic->bonusAnimalTarget = Ref<GameObject>(object("BonusAnimalSpot", classicPanel));
}

}  // namespace zs
