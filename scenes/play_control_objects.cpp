#include "scenes/play_control_objects.h"

#include <string>

#include "modes/jingdian_mode.h"
#include "modes/new_level_manage.h"
#include "modes/player_info.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/effect_spawner.h"
#include "play/game_controller.h"
#include "play/spawn_controller.h"
#include "play/timer.h"
#include "play/timer_update.h"
#include "play/top_timebarl_path.h"
#include "presentation/sound_controller.h"

namespace zs {

namespace {

Engine& engine() {
    return Engine::get();
}

SpriteRef sprite(const std::string& path) {
    return path.empty() ? SpriteRef() : ResourceStore::shared().loadSprite(path);
}

GameObject* object(const std::string& name, GameObject* parent) {
    return engine().createObject(name, parent ? &parent->transform() : nullptr);
}

GameObject* spriteObject(const std::string& name, GameObject* parent, const std::string& path,
                         int order) {
    GameObject* o = object(name, parent);
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = sprite(path);
    r->sortingOrder = order;
    return o;
}

// An interface rectangle anchored at a point of the 480 x 800 design
// screen (pixels from the bottom left).
GameObject* uiObject(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* o = object(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return o;
}

Text* text(const std::string& name, GameObject* parent, Vec2 at, const std::string& value,
           int size = 28) {
    auto* t = uiObject(name, parent, at, {200, 40})->addComponent<Text>();
    t->text = value;
    t->fontSize = size;
    t->hasOutline = true;
    return t;
}

Image* image(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
             const std::string& path) {
    auto* i = uiObject(name, parent, at, size)->addComponent<Image>();
    i->sprite = sprite(path);
    return i;
}

Button* button(const std::string& name, GameObject* parent, Vec2 at, Behaviour* target,
               const std::string& operation, const std::string& label) {
    GameObject* o = uiObject(name, parent, at, {180, 64});
    o->addComponent<Image>()->sprite = sprite("Sprites/UI/button");
    auto* b = o->addComponent<Button>();
    b->bind(target, operation);
    text(name + "Label", o, {90, 32}, label, 26);
    return b;
}

GameObject* panel(const std::string& name, GameObject* canvas, const std::string& title) {
    GameObject* p = uiObject(name, canvas, {240, 400}, {400, 420});
    p->addComponent<Image>()->sprite = sprite("Sprites/UI/panel");
    text(name + "Title", p, {200, 360}, title, 36);
    p->setActive(false);
    return p;
}

// Effect templates by index; they sit under an inactive root so that only
// their copies run and show.
std::vector<Ref<GameObject>> effectTemplates(GameObject* root) {
    std::vector<Ref<GameObject>> t(18);
    auto simple = [&](int index, const std::string& name, const std::string& path, int order) {
        t[index] = Ref<GameObject>(spriteObject(name, root, path, order));
    };
    simple(0, "JewelCrash", "Sprites/Effects/crash", 5);
    simple(1, "Unused1", "", 0);
    simple(2, "BoomMarker", "Sprites/Effects/boom", 6);
    simple(3, "Unused3", "", 0);
    GameObject* number = object("ScoreNumber", root);
    auto* tm = object("Number", number)->addComponent<TextMesh>();
    tm->fontSize = 36;
    tm->outlineWidth = 2;
    tm->sortingOrder = 20;
    number->transform().setLocalPosition({0, 0, -3});
    t[4] = Ref<GameObject>(number);
    simple(5, "ThunderRow", "Sprites/Effects/thunder_row", 6);
    simple(6, "FireArrow", "Sprites/Effects/fire_arrow", 7);
    simple(7, "ClockMarker", "Sprites/Effects/clock", 6);
    GameObject* burst = object("StarWin", root);
    spriteObject("StarWinFace", burst, "Sprites/Effects/star_win", 8);
    t[8] = Ref<GameObject>(burst);
    simple(9, "IceCrash", "Sprites/Effects/ice_crash", 7);
    simple(10, "LockCrash", "Sprites/Effects/lock_crash", 7);
    simple(11, "Beam", "Sprites/Effects/beam", 8);
    simple(12, "MiniStar", "Sprites/Effects/mini_star", 9);
    simple(13, "BombFlash", "Sprites/Effects/bomb_flash", 8);
    simple(14, "ThunderLine", "Sprites/Effects/thunder_line", 8);
    simple(15, "RefreshEffect", "Sprites/Effects/refresh", 8);
    simple(16, "Unused16", "", 0);
    simple(17, "ShowcaseEffect", "Sprites/Effects/showcase", 9);
    return t;
}

}  // namespace

void buildPlayControlObjects() {
    // Behaviours.
    auto* gc = object("GameController", nullptr)->addComponent<GameController>();
    auto* drop = object("SpawnController", nullptr)->addComponent<SpawnController>();
    drop->setEnabled(false);
    GameObject* timerObj = object("Timer", nullptr);
    auto* timer = timerObj->addComponent<Timer>();
    auto* update = timerObj->addComponent<TimerUpdate>();
    update->setEnabled(false);
    GameObject* fxObj = object("EffectSpawner", nullptr);
    auto* fx = fxObj->addComponent<EffectSpawner>();
    auto* info = object("PLayerInfo", nullptr)->addComponent<PLayerInfo>();
    auto* levelManage = object("NewLevelManage", nullptr)->addComponent<NewLevelManage>();
    auto* classic = object("JingdianMode", nullptr)->addComponent<JingdianMode>();
    object("SoundController", nullptr)->addComponent<SoundController>();

    // The input blocker: an invisible full-screen collider drawn above every
    // piece, so the point query finds it first while it is active.
    GameObject* noSelect = object("NoSelect", nullptr);
    noSelect->transform().setPosition({0, 0, -5});
    noSelect->addComponent<BoxCollider2D>()->size = {20, 20};
    auto* blockerLayer = noSelect->addComponent<SpriteRenderer>();
    blockerLayer->sortingOrder = 1000;
    blockerLayer->enabled = false;

    GameObject* selector = spriteObject("Selector", nullptr, "Sprites/UI/selector", 3);
    selector->setActive(false);

    // Effects.
    GameObject* effectParent = object("EffectParent", nullptr);
    GameObject* templates = object("EffectTemplates", nullptr);
    templates->setActive(false);
    fx->parent = Ref<GameObject>(effectParent);
    fx->EffectPrefabs = effectTemplates(templates);
    if (GameObject* crash = engine().find("JewelCrashParent", true))
        fx->JewelCrashParent = Ref<GameObject>(crash);
    else
        fx->JewelCrashParent = Ref<GameObject>(object("JewelCrashParent", nullptr));
    GameObject* redglass = spriteObject("RedGlass", nullptr, "Sprites/Effects/red_glass", 50);
    redglass->setActive(false);
    fx->redglass = Ref<GameObject>(redglass);

    // Interface.
    GameObject* canvasObj = object("PlayCanvas", nullptr);
    canvasObj->addComponent<Canvas>()->sortingOrder = 10;
    canvasObj->addComponent<RectTransform>()->sizeDelta = {480, 800};

    GameObject* top = uiObject("TopBar", canvasObj, {240, 760}, {480, 80});
    Image* timebar = image("Timebar", top, {240, 10}, {300, 20}, "Sprites/UI/timebar");
    timebar->type = Image::Type::Filled;
    timebar->fillAmount = 0;
    GameObject* topPath = uiObject("TopTimebar", top, {240, 10}, {300, 20});
    auto* topSlider = topPath->addComponent<Slider>();
    auto* mirror = topPath->addComponent<TopTimebarlPath>();
    mirror->image = Ref<Image>(timebar);
    mirror->slider = Ref<Slider>(topSlider);

    // The energy tank sits at world (-2.33, 4.15): 46, 746 on the design screen.
    Image* energy = image("Energy", canvasObj, {46, 746}, {60, 60}, "Sprites/UI/energy");
    energy->type = Image::Type::Filled;
    energy->fillMethod = Image::FillMethod::Vertical;
    energy->fillAmount = 0;

    Text* score = text("Score", top, {360, 50}, "0", 32);
    Text* levelText = text("Level", top, {120, 50}, "1", 28);
    Text* bestText = text("Best", top, {240, 50}, "0", 24);
    Text* combo = text("ComboText", canvasObj, {240, 640}, "Combom0", 36);
    Text* addScore = text("AddScoreText", canvasObj, {240, 600}, "", 28);

    GameObject* classicPanel = uiObject("ClassicPanel", canvasObj, {240, 700}, {480, 60});
    text("Score0", classicPanel, {360, 30}, "0", 32);
    text("Best0", classicPanel, {120, 30}, "0", 24);
    Text* target = text("TargetText", classicPanel, {240, 10}, "550", 20);
    auto* roundBar =
        uiObject("RoundBar", classicPanel, {240, 0}, {300, 12})->addComponent<Slider>();
    roundBar->maxValue = 550;
    classicPanel->setActive(PLayerInfo::MODE != 1);

    button("PauseButton", canvasObj, {440, 700}, timer, "Pause", "II");

    GameObject* pauseUI = panel("PauseUI", canvasObj, "Paused");
    button("ResumeButton", pauseUI, {200, 260}, timer, "Resume", "Resume");
    button("RestartButton", pauseUI, {200, 180}, timer, "Restart", "Restart");
    button("HomeButton", pauseUI, {200, 100}, timer, "Home", "Home");

    GameObject* winUI = panel("WinUI", canvasObj, "Level complete");
    button("WinNextButton", winUI, {200, 180}, timer, "Next", "Next");
    button("WinHomeButton", winUI, {200, 100}, timer, "Home", "Home");

    GameObject* loseUI = panel("LoseUI", canvasObj, "Time is up");
    button("LoseRestartButton", loseUI, {200, 180}, timer, "Restart", "Retry");
    button("LoseHomeButton", loseUI, {200, 100}, timer, "Home", "Home");

    GameObject* shalouUI = panel("ShalouUI", canvasObj, "More time?");
    GameObject* awardUI = panel("AwardUI", canvasObj, "Round award");
    panel("AdsUI", canvasObj, "Watch an advert?");
    GameObject* nomove = panel("Nomove", canvasObj, "No more moves");

    // Links, as the scene editor would set them.
    gc->drop = Ref<SpawnController>(drop);
    gc->NoSelect = Ref<GameObject>(noSelect);
    gc->Selector = Ref<GameObject>(selector);
    gc->ShalouUI = Ref<GameObject>(shalouUI);
    gc->GameState = GameController::STARTING;

    timer->update = Ref<TimerUpdate>(update);
    timer->Timebar = Ref<Image>(timebar);
    timer->NoSelect = Ref<GameObject>(noSelect);
    timer->PauseUI = Ref<GameObject>(pauseUI);
    timer->WinUI = Ref<GameObject>(winUI);
    timer->LoseUI = Ref<GameObject>(loseUI);
    timer->Nomove = Ref<GameObject>(nomove);

    fx->Score = Ref<Text>(score);
    fx->level = Ref<Text>(levelText);
    fx->best = Ref<Text>(bestText);
    fx->ComboText = Ref<Text>(combo);
    fx->AddScoreText = Ref<Text>(addScore);
    fx->Energy = Ref<Image>(energy);

    GameObject* levelMesh = object("LevelNumber", nullptr);
    levelMesh->transform().setPosition({0, 4.4f, -1});
    info->textlv = Ref<TextMesh>(levelMesh->addComponent<TextMesh>());
    info->textlv->enabled = PLayerInfo::MODE == 1;

    levelManage->AwardUI = Ref<GameObject>(awardUI);
    classic->TargetText = Ref<Text>(target);
    classic->slider = Ref<Slider>(roundBar);
    classic->AdditionAniTF = Ref<GameObject>(object("AdditionAniTF", classicPanel));
}

}  // namespace zs
